/*
 * Turns an action's change notices into pairs of old and new values, from a snapshot that each
 * change replaces.
 */
#include "toolbars/TB2ActionLink.h"

#include <utility>

TActionFollower::TActionFollower(TAction& action, TChanged changed, std::function<void()> freed)
    : action(action)
{
    // Taken before listening, so the first change has old values to compare with.
    Remember();
    action.AddChangeListener(
        this, [this, changed = std::move(changed), freed = std::move(freed)](TAction&, bool isFreed) {
            // The ending action is not read again; the snapshot keeps its last values.
            if (isFreed) {
                freed();
                return;
            }
            const TValues old = seen;
            // Refreshed before the client hears, so a change made while following starts from
            // these values.
            Remember();
            // A copy: following may end the link, and this follower with it.
            const TValues now = seen;
            changed(old, now);
        });
}

TActionFollower::~TActionFollower()
{
    action.RemoveChangeListener(this);
}

void TActionFollower::Remember()
{
    seen = {action.AutoCheck(),  action.Caption(),     action.Checked(),
            action.Enabled(),    action.HelpContext(), action.Hint(),
            action.ImageIndex(), action.ShortCut(),    action.Visible()};
}
