#pragma once

// The name the desktop knows the program by: its name on the session bus, the name of its
// desktop entry and of its icon, and the application its sounds are played for.
namespace DesktopIdentity {
inline constexpr const char* applicationId = "org.vekrovuzu.VekRovuzu";
} // namespace DesktopIdentity
