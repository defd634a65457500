#pragma once

// The longest time the window took no event, as a desktop's ping would wait: a timer of
// 1 ms, which is only delivered when the window takes its events, and the gaps between its
// ticks, from start() to stop().

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace zorv::bench {

class LongestWait {
public:
    LongestWait()
    {
        tick_.setInterval(1);
        QObject::connect(&tick_, &QTimer::timeout, [this] { note(); });
    }
    void start()
    {
        last_ = Clock::now();
        tick_.start();
    }
    // The longest gap, in milliseconds.
    double stop()
    {
        note();
        tick_.stop();
        return std::chrono::duration<double, std::milli>(longest_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    void note()
    {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer tick_;
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

} // namespace zorv::bench
