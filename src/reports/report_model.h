#pragma once
// A banded report as data: a layout of sections holding labels, bound fields
// and lines at positions in twips (1440 per inch), and the report's data as a
// tree of records, one level per data member. The renderer lays out any layout
// over any such tree; nothing here knows about a particular report.

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace tervox::report {

inline constexpr int kTwipsPerInch = 1440;

enum class Align { Left, Centre, Right };

struct FontStyle {
    QString family = QStringLiteral("Arial");
    double points = 8.25;
    bool bold = false;
};

// Colours the layouts use.
inline const QColor kBlack(0, 0, 0);
inline const QColor kOrange(255, 128, 0);
inline const QColor kBlue(0, 0, 255);
inline const QColor kNavy(0, 0, 128);

struct Control {
    enum Kind { Label, Field, Line };
    Kind kind = Label;
    QString name;
    int left = 0, top = 0, width = 0, height = 0; // twips within the section
    QString text;                                 // label caption; may hold "%d", "%p", "%P"
    QString field;                                // bound column of a field
    QString member; // data member of a field; empty means the section's own
    QString format; // "", "0.00" or "0"
    Align align = Align::Left;
    FontStyle font;
    QColor colour = kBlack;
    bool canGrow = false;
};

struct Section {
    enum Kind {
        ReportHeader,
        PageHeader,
        GroupHeader,
        Detail,
        GroupFooter,
        PageFooter,
        ReportFooter
    };
    QString name;
    Kind kind = Detail;
    QString member; // data member of a group header, group footer or detail
    int height = 0; // twips
    QList<Control> controls;
};

struct Layout {
    QString name;               // the layout's name, also its preview window's object name
    QString dataMember;         // top level of the data tree
    QString caption;            // preview window caption
    int width = 0;              // report width in twips
    int margin = kTwipsPerInch; // page margin on all four sides
    QList<Section> sections;

    // Sets the caption of label `label` in section `section`; false when
    // there is no such label.
    bool setLabelCaption(const QString& section, const QString& label, const QString& text);
    const Section* find(Section::Kind kind, const QString& member = QString()) const;
};

// One record of a data member: its column values, looked up without regard to
// letter case as the database does, and the record sets of the levels below.
struct RecordSet;
struct Record {
    QHash<QString, QVariant> values; // keys in lower case
    std::vector<RecordSet> children;

    QVariant value(const QString& column) const { return values.value(column.toLower()); }
    void set(const QString& column, const QVariant& v) { values.insert(column.toLower(), v); }
};

struct RecordSet {
    QString member;
    std::vector<Record> records;
};

// What a preview, the printer or a PDF shows: a layout over its data.
struct ReportJob {
    Layout layout;
    RecordSet data;
};

} // namespace tervox::report
