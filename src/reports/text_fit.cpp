#include "text_fit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace tervox::report {

namespace {

constexpr double kStep = 0.25; // points between the sizes tried
constexpr QChar kEllipsis(0x2026);

// Texts are measured in pieces of this many characters at most: the
// measure's fixed-point sums overflow on a text of a million characters.
constexpr qsizetype kPiece = 1000;

// Widths worked out from another size carry the rounding of the scaling.
bool fits(double measured, double room)
{
    return measured <= room * (1 + 1e-9) + 1e-9;
}

QFont sized(QFont font, double points)
{
    font.setPointSizeF(points);
    return font;
}

// The sizes a text may take, largest first: its own size less whole steps,
// then the smallest share itself.
QList<double> sizesOf(double points)
{
    const double smallest = points * kSmallestShare;
    QList<double> sizes;
    for (double size = points; size > smallest; size -= kStep)
        sizes << size;
    sizes << smallest;
    return sizes;
}

// The largest of `sizes` not above `points` x `share`; the smallest when none is.
qsizetype firstSizeWithin(const QList<double>& sizes, double points, double share)
{
    qsizetype i = 0;
    while (i + 1 < sizes.size() && sizes.at(i) > points * share * (1 + 1e-9))
        ++i;
    return i;
}

// The end of a piece of text starting at `from`, no further than `to`, not
// between the halves of a surrogate pair or before a combining mark.
qsizetype pieceEnd(const QString& text, qsizetype from, qsizetype to)
{
    qsizetype end = std::min(to, from + kPiece);
    while (end < to && end > from + 1 && (text.at(end).isLowSurrogate() || text.at(end).isMark()))
        --end;
    return end;
}

// The width of text[from, to), piece by piece.
double advance(const QFontMetricsF& metrics, const QString& text, qsizetype from, qsizetype to)
{
    double width = 0;
    for (qsizetype end; from < to; from = end) {
        end = pieceEnd(text, from, to);
        width += metrics.horizontalAdvance(text.mid(from, end - from));
    }
    return width;
}

// The text up to the end of the first piece that reaches past `width`; all
// of it when it fits. What is cut off would not be printed in any case.
QString printablePart(const QFontMetricsF& metrics, const QString& text, double width)
{
    double x = 0;
    for (qsizetype from = 0, end; from < text.size(); from = end) {
        end = pieceEnd(text, from, text.size());
        x += metrics.horizontalAdvance(text.mid(from, end - from));
        if (x > width) return text.left(end);
    }
    return text;
}

// `line` with an ellipsis at its end, cut where the two would not fit `width`.
QString withEllipsis(const QString& line, const QFontMetricsF& metrics, double width)
{
    const double room = width - metrics.horizontalAdvance(kEllipsis);
    QString cut = metrics.elidedText(printablePart(metrics, line, room), Qt::ElideRight, room);
    if (!cut.endsWith(kEllipsis)) cut += kEllipsis;
    return cut;
}

// A stretch of text between two places a line may break: a word with the
// blanks after it.
struct Segment {
    qsizetype start = 0;
    qsizetype visibleEnd = 0; // the blanks after the word left out
    qsizetype end = 0;
    bool hardBreak = false; // the text breaks the line after it
};

QList<Segment> segmentsOf(const QString& text)
{
    QList<Segment> segments;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end <= start) continue;
        Segment s;
        s.start = start;
        s.end = end;
        s.visibleEnd = end;
        while (s.visibleEnd > start && text.at(s.visibleEnd - 1).isSpace())
            --s.visibleEnd;
        s.hardBreak = finder.boundaryReasons().testFlag(QTextBoundaryFinder::MandatoryBreak);
        segments << s;
        start = end;
    }
    return segments;
}

// The width of a segment's word, and of the word with its blanks.
struct Widths {
    double word = 0;
    double withBlanks = 0;
};

// The widths of a text's segments at one size. Words repeat: each is
// measured once.
class SegmentWidths {
public:
    SegmentWidths(const QString& text, const QFontMetricsF& metrics)
        : text_(text), metrics_(metrics)
    {
    }

    Widths of(const Segment& s)
    {
        const QStringView piece = QStringView(text_).mid(s.start, s.end - s.start);
        if (piece.size() > kPiece) return measure(s);
        auto known = known_.constFind(piece);
        if (known == known_.cend()) known = known_.insert(piece, measure(s));
        return *known;
    }

private:
    Widths measure(const Segment& s) const
    {
        Widths w;
        w.word = advance(metrics_, text_, s.start, s.visibleEnd);
        w.withBlanks = w.word;
        if (!s.hardBreak) w.withBlanks += advance(metrics_, text_, s.visibleEnd, s.end);
        return w;
    }

    const QString& text_;
    const QFontMetricsF& metrics_;
    QHash<QStringView, Widths> known_;
};

// How many lines the words take at widths scaled by `scale`, counting no
// further than `limit` + 1. Every word fits the width.
qsizetype linesNeeded(const QList<Segment>& segments, const QList<Widths>& widths, double scale,
                      double width, qsizetype limit)
{
    qsizetype lines = 0;
    bool open = false; // a line has begun
    double x = 0;
    for (qsizetype i = 0; i < segments.size() && lines <= limit; ++i) {
        const double word = widths.at(i).word * scale;
        if (open && !fits(x + word, width)) {
            ++lines;
            x = 0;
        }
        open = true;
        x += widths.at(i).withBlanks * scale;
        if (segments.at(i).hardBreak) {
            ++lines;
            open = false;
            x = 0;
        }
    }
    return lines + (open ? 1 : 0);
}

// Breaks the words into lines of `width` at one size. `brokeWord` tells
// whether a word had to be broken between its characters.
class LineBreaker {
public:
    LineBreaker(const QString& text, const QFontMetricsF& metrics, double width, qsizetype maxLines)
        : text_(text), metrics_(metrics), width_(width), maxLines_(maxLines)
    {
    }

    // `widths` are the segments' widths when they were measured at this
    // size already; otherwise each is measured as the lines reach it.
    QStringList run(const QList<Segment>& segments, const QList<Widths>* widths)
    {
        SegmentWidths measure(text_, metrics_);
        for (qsizetype i = 0; i < segments.size() && !full_; ++i) {
            const Segment& s = segments.at(i);
            const Widths w = widths ? widths->at(i) : measure.of(s);
            if (open() && !fits(x_ + w.word, width_)) endLine();
            if (full_) break;
            if (!open() && !fits(w.word, width_)) {
                breakWord(s);
                if (full_) break;
                x_ += w.withBlanks - w.word;
            } else {
                if (!open()) start_ = s.start;
                end_ = s.visibleEnd;
                x_ += w.withBlanks;
            }
            if (s.hardBreak) {
                if (!open()) start_ = end_ = s.start;
                endLine();
            }
        }
        if (open()) endLine();
        if (full_ && !lines_.isEmpty())
            lines_.last() = withEllipsis(lines_.last(), metrics_, width_);
        return lines_;
    }

    bool brokeWord() const { return brokeWord_; }
    bool cut() const { return full_; }

private:
    bool open() const { return start_ >= 0; }

    void endLine()
    {
        if (lines_.size() == maxLines_) {
            full_ = true;
            return;
        }
        lines_ << text_.mid(start_, end_ - start_);
        start_ = -1;
        x_ = 0;
    }

    // A word wider than the line, cut between its characters into lines; the
    // last piece stays open for the words after it.
    void breakWord(const Segment& s)
    {
        brokeWord_ = true;
        // The word alone: finding boundaries reads the whole text it is given.
        const QString word = text_.mid(s.start, s.visibleEnd - s.start);
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        qsizetype from = 0;
        while (graphemes.toNextBoundary() != -1) {
            const qsizetype to = graphemes.position();
            if (to <= from) continue;
            const double w = metrics_.horizontalAdvance(word.mid(from, to - from));
            if (open() && !fits(x_ + w, width_)) endLine();
            if (full_) return;
            if (!open()) start_ = s.start + from;
            end_ = s.start + to;
            x_ += w;
            from = to;
        }
    }

    const QString& text_;
    const QFontMetricsF& metrics_;
    double width_;
    qsizetype maxLines_;
    QStringList lines_;
    qsizetype start_ = -1, end_ = 0; // the open line
    double x_ = 0;                   // its width so far, blanks after its last word included
    bool full_ = false;              // text was left over when the lines ran out
    bool brokeWord_ = false;
};

} // namespace

FittedText fitLine(const QString& text, const QFont& font, double width, const QPaintDevice* device)
{
    const QFontMetricsF metrics(font, device);
    const double measured = advance(metrics, text, 0, text.size());
    if (fits(measured, width)) return {font, {text}, metrics.height()};
    // Widths follow the size: start at the size the measure says fits and
    // confirm it at that size.
    const double points = font.pointSizeF();
    const QList<double> sizes = sizesOf(points);
    for (qsizetype i = firstSizeWithin(sizes, points, width / measured); i + 1 < sizes.size();
         ++i) {
        const QFont smaller = sized(font, sizes.at(i));
        const QFontMetricsF m(smaller, device);
        if (fits(advance(m, text, 0, text.size()), width)) return {smaller, {text}, m.height()};
    }
    const QFont smallest = sized(font, sizes.last());
    const QFontMetricsF m(smallest, device);
    return {
        smallest, {m.elidedText(printablePart(m, text, width), Qt::ElideRight, width)}, m.height()};
}

FittedText fitLines(const QString& text, const QFont& font, double width, double height,
                    const QPaintDevice* device)
{
    const QList<Segment> segments = segmentsOf(text);
    const QFontMetricsF metrics(font, device);
    SegmentWidths measure(text, metrics);
    QList<Widths> widths;
    widths.reserve(segments.size());
    double widest = 0;
    for (const Segment& s : segments) {
        widths << measure.of(s);
        widest = std::max(widest, widths.last().word);
    }
    const double points = font.pointSizeF();
    const QList<double> sizes = sizesOf(points);
    auto linesAt = [&](double size) {
        const double lineHeight = QFontMetricsF(sized(font, size), device).height();
        return std::max<qsizetype>(1, qsizetype(std::floor(height / lineHeight + 1e-9)));
    };
    // The largest size at which, by the widths measured, every word fits the
    // width and the lines the height.
    qsizetype chosen = firstSizeWithin(sizes, points, widest > 0 ? width / widest : 1);
    while (chosen + 1 < sizes.size() &&
           linesNeeded(segments, widths, sizes.at(chosen) / points, width,
                       linesAt(sizes.at(chosen))) > linesAt(sizes.at(chosen)))
        ++chosen;
    // Confirmed by breaking the lines at that size; a word broken or text
    // cut above the smallest size tries the next size.
    for (;; ++chosen) {
        const bool own = chosen == 0; // the size measured already
        const QFont f = own ? font : sized(font, sizes.at(chosen));
        const QFontMetricsF m(f, device);
        LineBreaker breaker(text, m, width, linesAt(sizes.at(chosen)));
        const QStringList lines = breaker.run(segments, own ? &widths : nullptr);
        if (chosen + 1 == sizes.size() || (!breaker.brokeWord() && !breaker.cut()))
            return {f, lines, m.height()};
    }
}

} // namespace tervox::report
