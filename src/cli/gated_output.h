#pragma once
// Standard output that waits at the outlet gate before its first byte, so a
// command prints nothing from a database file that is still being checked
// and then found damaged: what it meant to print is dropped and the command
// fails with the reason instead.

#include <QFile>
#include <QIODevice>

namespace tervox::cli {

class GatedOutput : public QIODevice {
public:
    GatedOutput();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    enum class Gate { Closed, Passed, Refused };
    QFile stdout_;
    Gate gate_ = Gate::Closed;
};

} // namespace tervox::cli
