#include "gated_output.h"

#include "common/outlet_gate.h"

#include <unistd.h>

namespace tervox::cli {

GatedOutput::GatedOutput()
{
    // Unbuffered: the text stream in front of it buffers already.
    (void)stdout_.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 GatedOutput::writeData(const char* data, qint64 size)
{
    if (gate_ == Gate::Closed) gate_ = passOutletGate().isEmpty() ? Gate::Passed : Gate::Refused;
    if (gate_ == Gate::Refused) return size;
    return stdout_.write(data, size);
}

} // namespace tervox::cli
