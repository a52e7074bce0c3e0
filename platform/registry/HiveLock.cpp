#include "HiveLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace reg::detail {

HiveLock::HiveLock(const QString& hiveFile) {
    const QByteArray name = QFile::encodeName(hiveFile + QLatin1String(".lock"));
    // Read-only is enough for flock; 0666 lets the umask decide who else may lock.
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        return;
    }
    // Held only for one read-modify-write of a small file, so waiting is short.
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

HiveLock::~HiveLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor releases the lock
    }
}

} // namespace reg::detail
