/*
 * Supplies the current moment through the abstract Clock. SystemClock reads the real time, and
 * FixedClock returns a stored moment that set() can move. today() derives from now() for both.
 */
#pragma once
// "Today" as the windows see it; tests fix it.

#include <QDate>
#include <QDateTime>

namespace tervox {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    // A bare date becomes the first moment of that day.
    explicit FixedClock(QDate day) : at_(day.startOfDay()) {}
    QDateTime now() const override { return at_; }
    void set(QDateTime at) { at_ = std::move(at); }

private:
    QDateTime at_;
};

} // namespace tervox
