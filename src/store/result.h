#pragma once
// What every store function gives back: its value, or the reason it failed in
// words the user can act on. A failure may also say that it lost a race with
// another writer, so that the transaction it belonged to can be run again, or
// that the database file is damaged (a failure of the database, whichever
// command found it).

#include <QString>
#include <optional>
#include <utility>

namespace tervox {

// Why something failed. Converts to a failed Result of any type, so a
// function can pass on the failure of a step: `if (!r) return r.failure();`.
struct Failure {
    QString text;
    // Another writer changed the same data at the same moment (a
    // serialisation failure or a deadlock): the whole transaction may be
    // tried again.
    bool lostRace = false;
    // The database file (or a file read as one) is damaged: its pages or
    // indexes do not hold together.
    bool damaged = false;
};

namespace detail {
inline QString failureText(QString text)
{
    return text.isEmpty() ? QStringLiteral("the database gave no reason") : text;
}
} // namespace detail

template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure)
        : error_(detail::failureText(std::move(failure.text))), lostRace_(failure.lostRace),
          damaged_(failure.damaged)
    {
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

    // Empty on success.
    const QString& error() const { return error_; }
    bool lostRace() const { return lostRace_; }
    bool damaged() const { return damaged_; }
    Failure failure() const { return {error_, lostRace_, damaged_}; }

private:
    std::optional<T> value_;
    QString error_;
    bool lostRace_ = false;
    bool damaged_ = false;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure)
        : failed_(true), error_(detail::failureText(std::move(failure.text))),
          lostRace_(failure.lostRace), damaged_(failure.damaged)
    {
    }
    // Empty text is success, anything else the reason: for steps that still
    // speak in texts (file writes).
    static Result fromText(const QString& error)
    {
        return error.isEmpty() ? Result() : Result(Failure{error});
    }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return error_; }
    bool lostRace() const { return lostRace_; }
    bool damaged() const { return damaged_; }
    Failure failure() const { return {error_, lostRace_, damaged_}; }

private:
    bool failed_ = false;
    QString error_;
    bool lostRace_ = false;
    bool damaged_ = false;
};

} // namespace tervox
