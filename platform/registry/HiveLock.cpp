#include "HiveLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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
    // A writer holds the lock for one read-modify-write of a small file; one that holds it
    // far longer is frozen, and waiting on it forever would freeze every other writer.
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited.hasExpired(kLockWaitMs)) {
            qWarning("settings store: %s stays locked by another writer; the change is not "
                     "made",
                     name.constData());
            ::close(fd);
            return;
        }
        QThread::msleep(10);
    }
    fd_ = fd;
}

HiveLock::~HiveLock() {
    if (fd_ >= 0) {
        ::close(fd_); // closing the only descriptor releases the lock
    }
}

} // namespace reg::detail
