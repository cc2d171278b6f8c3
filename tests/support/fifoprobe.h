#pragma once
// Whether a reader opens a FIFO it was handed. A reader that does blocks in
// open() until a writer comes; the probe comes as that writer, so the test
// fails instead of hanging.

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fifoprobe {

// Makes a FIFO at the path; false when the system cannot.
inline bool make(const QString& path)
{
    return mkfifo(path.toLocal8Bit().constData(), 0600) == 0;
}

// Runs read and answers whether it opened the FIFO at the path.
inline bool opensFifo(const QString& path, const std::function<void()>& read)
{
    const QByteArray name = path.toLocal8Bit();
    std::atomic<bool> done{false};
    std::atomic<bool> opened{false};
    std::thread writer([&] {
        while (!done) {
            // Succeeds only while a reader has the FIFO open (or waits in open).
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    read();
    done = true;
    writer.join();
    return opened;
}

} // namespace fifoprobe
