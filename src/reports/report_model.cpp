/*
 * Finds parts of a layout by scanning its sections in order and stopping at the first match.
 */
#include "report_model.h"

namespace tervox::report {

bool Layout::setLabelCaption(const QString& section, const QString& label, const QString& text)
{
    for (Section& s : sections) {
        if (s.name != section) continue;
        for (Control& c : s.controls) {
            if (c.kind == Control::Label && c.name == label) {
                c.text = text;
                return true;
            }
        }
    }
    return false;
}

const Section* Layout::find(Section::Kind kind, const QString& member) const
{
    // With the default empty member, only sections whose member is also empty can match.
    for (const Section& s : sections)
        if (s.kind == kind && s.member == member) return &s;
    return nullptr;
}

} // namespace tervox::report
