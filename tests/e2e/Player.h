#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace e2e {

// An ordinary player, not root: the user the tests run as when that is not
// root, otherwise an account of the tests' own, made when missing. The game
// installed system-wide and the Wayland compositor (which refuses root) run
// as this player.
struct Player {
    uid_t uid;
    gid_t gid;
    bool isTestsUser;

    static Player Ordinary();
    // The command line that runs `program` as the player.
    QStringList Command(const QString& program) const;
    // Makes `folder` the player's own and private, as a home is.
    void Own(const QString& folder) const;
};

}  // namespace e2e
