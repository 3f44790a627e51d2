#pragma once

class Window1;
class pref_interm;

namespace Methodes {

// Install the help tags of the main window and of the preferences dialog's first two check
// boxes / remove them. The arrows' tag and the third check box's tag stay either way.
void active_helptags();
void desactive_helptags();

} // namespace Methodes

namespace HelpTags {

// The tags a window carries when it is made, fixed ones included.
void applyDesignTags(Window1* window);
void applyDesignTags(pref_interm* dialog);

} // namespace HelpTags
