/*
 * Bind-mounts the folder onto itself read-only, or falls back to mode 0500; the destructor undoes
 * whichever was done.
 */
#include "ReadOnlyFolder.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <QFile>

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(QFile::encodeName(folder)) {
    mounted_ = ::mount(folder_.constData(), folder_.constData(), nullptr, MS_BIND, nullptr) == 0;
    // Linux ignores MS_RDONLY on a fresh bind, so read-only takes a second remount; if that fails
    // the bind is undone.
    if (mounted_ && ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                            nullptr) != 0) {
        ::umount2(folder_.constData(), MNT_DETACH);
        mounted_ = false;
    }
    if (!mounted_) {
        ::chmod(folder_.constData(), 0500);
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) {
        ::umount2(folder_.constData(), MNT_DETACH);
    } else {
        ::chmod(folder_.constData(), 0700);
    }
}
