/*
 * Sets up the user the end-to-end tests run the game as, and how to start a program and hand over
 * a folder as that user. Ordinary picks the current user unless that is root, in which case it
 * finds or makes a system account with no home and no login shell. Command and Own then act on the
 * uid and gid it returned, and change nothing for the tests' own user.
 */
#include "Player.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace e2e {

namespace {

constexpr const char* Account = "kavrel-player";

std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

}  // namespace

Player Player::Ordinary()
{
    // Not root: the tests' own ids serve, and no account is made.
    if (getuid() != 0)
        return {getuid(), getgid(), true};
    if (!getpwnam(Account)) {
        QProcess add;
        add.start("useradd", {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                              "/usr/sbin/nologin", Account});
        // A timeout or any non-zero exit of useradd throws, with useradd's standard error as the
        // reason.
        if (!add.waitForFinished(30000) || add.exitCode() != 0)
            throw Failure(QString("cannot make the account %1 for an ordinary player: %2")
                              .arg(Account, QString::fromLocal8Bit(add.readAllStandardError())));
    }
    // Looked up again so that an account useradd has just made is found as well.
    const passwd* account = getpwnam(Account);
    if (!account)
        throw Failure(QString("no account %1 after useradd").arg(Account));
    return {account->pw_uid, account->pw_gid, false};
}

QStringList Player::Command(const QString& program) const
{
    if (isTestsUser)
        return {program};
    // setpriv runs the program in its own process: the pid stays the game's.
    return {"setpriv", QString("--reuid=%1").arg(uid), QString("--regid=%1").arg(gid), "--clear-groups", "--", program};
}

void Player::Own(const QString& folder) const
{
    if (!isTestsUser && chown(QFile::encodeName(folder).constData(), uid, gid) != 0)
        throw Failure("cannot give " + folder + " to the player");
    // Owner-only read, write and search is set in either case, without a chown for the tests' own
    // user.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace e2e
