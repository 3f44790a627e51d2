#pragma once

#include <QPointer>
#include <functional>
#include <vector>

// Windows that exist once for the whole run: created at their first reference, afterwards
// only hidden and shown. A window the user closes for good (one that deletes itself on
// close) is made anew by the next reference.
namespace SingleInstances {

// Destroys every window made through SingleInstance, newest first; the program calls it
// before the application object goes, tests call it to start from a fresh state.
void destroyAll();
void registerDestroyer(std::function<void()> destroyer);

} // namespace SingleInstances

template <typename T> class SingleInstance {
public:
    static T* instance() {
        if (!s_instance) {
            s_instance = new T(); // a top-level window: no parent, destroyed by destroyAll()
            if (!s_registered) {
                s_registered = true;
                SingleInstances::registerDestroyer([] { delete s_instance.data(); });
            }
        }
        return s_instance.data();
    }
    static bool exists() { return !s_instance.isNull(); }

private:
    static inline QPointer<T> s_instance;
    static inline bool s_registered = false;
};
