/*
 * Writes holidays as iCalendar bytes: a VCALENDAR header, one all-day event for each distinct
 * valid date, then the closing line. Each line passes through foldLine, which encodes it as UTF-8,
 * folds it at 75 octets and ends every piece with CRLF; SUMMARY text goes through escapeText
 * first. UIDs are name-based on the date, so a date gets the same UID in every export.
 */
#include "ics_writer.h"

#include <QSet>
#include <QUuid>

namespace tervox::ics {

namespace {

// Line limit in UTF-8 octets, which includes the leading blank of a continuation line.
constexpr int kMaxOctets = 75;

// Fixed namespace for the name-based UIDs of exported holidays.
const QUuid kHolidayNamespace(QStringLiteral("{6f1c2b7e-5a43-4d0e-9c1a-2e8b7d3f4a90}"));

QString dateValue(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

bool isContinuationByte(char c)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u';' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            // A CR followed by LF is dropped so that CRLF becomes one \n; a lone CR becomes \n by
            // itself.
            if (i + 1 >= text.size() || text[i + 1] != u'\n') out += QStringLiteral("\\n");
        } else if (c == u'\t' || !(c.category() == QChar::Other_Control)) {
            out += c;
        }
    }
    return out;
}

QByteArray foldLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    qsizetype at = 0;
    int room = kMaxOctets;
    while (bytes.size() - at > room) {
        qsizetype cut = at + room;
        // Backing up over continuation bytes keeps a multi-byte character whole on the next line.
        // A 150-byte ASCII line gives 75 bytes, then a blank and 74, then a blank and 1.
        while (cut > at && isContinuationByte(bytes[cut]))
            --cut;
        out += bytes.mid(at, cut - at) + "\r\n ";
        at = cut;
        room = kMaxOctets - 1; // the leading blank counts
    }
    out += bytes.mid(at) + "\r\n";
    return out;
}

QByteArray writeCalendar(const QList<HolidayEntry>& holidays, const QDateTime& stamp)
{
    const QString stampText = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QByteArray out;
    auto line = [&](const QString& text) { out += foldLine(text); };
    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Tervox//Holiday calendar//EN"));
    line(QStringLiteral("CALSCALE:GREGORIAN"));
    QSet<QDate> written;
    for (const HolidayEntry& h : holidays) {
        // For a repeated date, the first entry's description is the one written.
        if (!h.date.isValid() || written.contains(h.date)) continue;
        written.insert(h.date);
        const QString summary =
            h.description.trimmed().isEmpty() ? QStringLiteral("Holiday") : h.description;
        const QString uid = QUuid::createUuidV5(kHolidayNamespace, dateValue(h.date))
                                .toString(QUuid::WithoutBraces);
        line(QStringLiteral("BEGIN:VEVENT"));
        line(QStringLiteral("UID:") + uid + QStringLiteral("@tervox"));
        line(QStringLiteral("DTSTAMP:") + stampText);
        line(QStringLiteral("DTSTART;VALUE=DATE:") + dateValue(h.date));
        // DTEND is exclusive, so the next day makes a one-day event.
        line(QStringLiteral("DTEND;VALUE=DATE:") + dateValue(h.date.addDays(1)));
        line(QStringLiteral("SUMMARY:") + escapeText(summary));
        line(QStringLiteral("TRANSP:TRANSPARENT"));
        line(QStringLiteral("END:VEVENT"));
    }
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}

} // namespace tervox::ics
