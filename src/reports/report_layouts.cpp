/*
 * Builds the application's report layouts as plain data. A small builder, Make, starts every
 * control through label, field or line, then lets style setters be chained before it converts to a
 * Control. Each layout function fills a Layout with its name, data member and width, and lists its
 * sections in layout order; group and detail sections name the data member of the level they
 * print. figureTable is shared by the summary and detailed project reports, which pass it
 * different positions and formats. Labels the caller fills are created empty under the LabelSlot
 * names, so fillSlot can find them later.
 */
#include "report_layouts.h"

namespace tervox::report {

namespace {

// Short-hand for writing controls as the layouts list them.
struct Make {
    // The control under construction. Every chain method edits it in place and returns the same
    // builder, so setters can be stacked, and a later setter overrides an earlier one on the same
    // property.
    Control c;
    Make& right()
    {
        c.align = Align::Right;
        return *this;
    }
    Make& centre()
    {
        c.align = Align::Centre;
        return *this;
    }
    // Sets only the bold flag of the current font and keeps its family and size.
    Make& bold()
    {
        c.font.bold = true;
        return *this;
    }
    // Replaces the whole font, so a bold() called before it is lost. Because bold defaults to
    // true, .font(kArial, 9) on its own gives a bold font.
    Make& font(const QString& family, double points, bool bold = true)
    {
        c.font = FontStyle{family, points, bold};
        return *this;
    }
    Make& colour(const QColor& colour)
    {
        c.colour = colour;
        return *this;
    }
    Make& grow()
    {
        c.canGrow = true;
        return *this;
    }
    Make& format(const QString& format)
    {
        c.format = format;
        return *this;
    }
    Make& member(const QString& member)
    {
        c.member = member;
        return *this;
    }
    // Returns a copy of the finished control. This lets a Make go straight into a QList<Control>,
    // or be returned where a Control is expected, as line() does.
    operator Control() const { return c; }
};

// Every control starts here: field and line call it too. So kind, name, box and text are set
// before any style setter runs. Positions and sizes are in twips.
Make label(const QString& name, int left, int top, int width, int height, const QString& text)
{
    Make m;
    m.c.kind = Control::Label;
    m.c.name = name;
    m.c.left = left;
    m.c.top = top;
    m.c.width = width;
    m.c.height = height;
    m.c.text = text;
    return m;
}

// A field is a label with empty text whose value comes from `column`. The name is given separately
// for controls whose name differs from their column, such as Text1 bound to fmc_qv_companyname.
Make field(const QString& name, int left, int top, int width, int height, const QString& column)
{
    Make m = label(name, left, top, width, height, QString());
    m.c.kind = Control::Field;
    m.c.field = column;
    return m;
}

// Short form that names the control "txt" plus the column. For example, column Actors_Simple gives
// control txtActors_Simple.
Make field(const QString& column, int left, int top, int width, int height)
{
    return field(QStringLiteral("txt") + column, left, top, width, height, column);
}

// A line is a label box of height zero, placed only by left, top and width. It is returned as a
// Control because no style is applied to lines.
Control line(const QString& name, int left, int top, int width)
{
    Make m = label(name, left, top, width, 0, QString());
    m.c.kind = Control::Line;
    return m;
}

// The Section aggregate is filled in the order name, kind, member, height, controls. A group's
// header and footer sections are given the same member, the one of the level they enclose.
Section section(const QString& name, Section::Kind kind, int height, QList<Control> controls = {},
                const QString& member = QString())
{
    return Section{name, kind, member, height, std::move(controls)};
}

// Shared font families and number formats. kFixed2 asks for two decimals and kWhole for none; an
// empty QString means no format is set on the field.
const QString kArial = QStringLiteral("Arial");
const QString kVerdana = QStringLiteral("Verdana");
const QString kFixed2 = QStringLiteral("0.00");
const QString kWhole = QStringLiteral("0");

// Placement of the use case points figure table, which the project summary
// and the detailed report print with different positions and formats.
struct FigureTable {
    // Left edge shared by all eight row captions. headingTop is the top of the five column
    // headings.
    int labelLeft;
    int headingTop;
    QList<int> headingLefts; // Description, Simple, Average, Complex, UAW/UUCW
    // figureTable reads these lists by index with no check. rowTops needs eight entries,
    // headingLefts five, and fieldLefts and fieldWidths four each.
    QList<int> rowTops;      // Actors ... Effort
    // Tops of the Productivity and Effort fields only, which may sit off their captions' rows. The
    // detailed report puts them 244 and 200 twips below captions at 3456 and 4176, while the
    // summary gives them the caption tops.
    int productTop;          // the Productivity figure
    int effortTop;           // the Effort figure
    // Left edge and width of the four field columns: Simple, Average, Complex and UAW/UUCW. Rows
    // holding one figure use only index 3.
    QList<int> fieldLefts;
    QList<int> fieldWidths;
    QString countFormat;  // the six actor and use case counts
    QString weightFormat; // the two weights and the total UUCP
};

// Adds the five headings first. Then, for each of the eight rows, it adds a right-aligned bold
// caption at labelLeft and one right-aligned field for each non-empty column.
QList<Control> figureTable(const FigureTable& t)
{
    QList<Control> out;
    const QList<int>& h = t.headingLefts;
    // Description, Simple and UAW/UUCW headings are right-aligned; Average and Complex keep the
    // default alignment.
    out << label(QStringLiteral("lblDescription"), h[0], t.headingTop, 1020, 240,
                 QStringLiteral("Description"))
               .right()
               .bold()
               .colour(kOrange)
        << label(QStringLiteral("lblSimple"), h[1], t.headingTop, 720, 240,
                 QStringLiteral("Simple"))
               .right()
               .bold()
               .colour(kOrange)
        << label(QStringLiteral("lblAverage"), h[2], t.headingTop, 750, 240,
                 QStringLiteral("Average"))
               .bold()
               .colour(kOrange)
        << label(QStringLiteral("lblComplex"), h[3], t.headingTop, 790, 240,
                 QStringLiteral("Complex"))
               .bold()
               .colour(kOrange)
        << label(QStringLiteral("lblUAW"), h[4], t.headingTop, 945, 240, QStringLiteral("UAW/UUCW"))
               .right()
               .bold()
               .colour(kOrange);

    // labelHeight is the height of the caption box. The longer captions get 285, 570 or 864 twips
    // instead of 240.
    struct Row {
        QString name;
        QString caption;
        int labelHeight;
        QStringList columns; // one per field column from the left, "" for none
        QString format;
    };
    // The row order must match rowTops. The four columns map to fieldLefts and fieldWidths by
    // index, and an empty entry leaves that cell without a field. So Total UUCP and every row
    // below it prints a single figure, in the UAW/UUCW column.
    const QList<Row> rows = {
        {QStringLiteral("lblActors"),
         QStringLiteral("Actors"),
         240,
         {QStringLiteral("Actors_Simple"), QStringLiteral("Actors_Avg"),
          QStringLiteral("Actors_Complex"), QStringLiteral("Actors_UAW")},
         t.countFormat},
        {QStringLiteral("lblUseCases"),
         QStringLiteral("Use Cases"),
         240,
         {QStringLiteral("UseCase_Simple"), QStringLiteral("UseCase_Avg"),
          QStringLiteral("UseCase_Complex"), QStringLiteral("UseCase_UAW")},
         t.countFormat},
        {QStringLiteral("lblTotalUUCP"),
         QStringLiteral("Total UUCP"),
         285,
         {{}, {}, {}, QStringLiteral("Total_UUCP")},
         t.weightFormat},
        {QStringLiteral("lblTechFactors"),
         QStringLiteral("Technical Factors"),
         570,
         {{}, {}, {}, QStringLiteral("Tech_Factors")},
         kFixed2},
        {QStringLiteral("lblEnviFactors"),
         QStringLiteral("Environmental Factor"),
         570,
         {{}, {}, {}, QStringLiteral("Envi_Factors")},
         kFixed2},
        {QStringLiteral("lblAUCP"),
         QStringLiteral("AUCP"),
         240,
         {{}, {}, {}, QStringLiteral("AUCP")},
         kFixed2},
        {QStringLiteral("lblProduct"),
         QStringLiteral("Productivity AUCP/PD"),
         570,
         {{}, {}, {}, QStringLiteral("Product")},
         kFixed2},
        {QStringLiteral("lblEffort"),
         QStringLiteral("Effort Required in Person Days"),
         864,
         {{}, {}, {}, QStringLiteral("Effort_Req")},
         kFixed2},
    };
    // r indexes both rows and rowTops, which is why rowTops must follow the same order as the list
    // above.
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        const int top = t.rowTops.at(r);
        out << label(row.name, t.labelLeft, top, 1020, row.labelHeight, row.caption).right().bold();
        // The field top starts at the caption's top and is moved only for the two figures handled
        // next.
        int fieldTop = top;
        // Productivity and Effort are found by the name of their last column. Renaming those
        // columns would put their fields back on the captions' rows without any error.
        if (row.columns.last() == QStringLiteral("Product")) fieldTop = t.productTop;
        if (row.columns.last() == QStringLiteral("Effort_Req")) fieldTop = t.effortTop;
        for (int k = 0; k < row.columns.size(); ++k) {
            if (row.columns.at(k).isEmpty()) continue;
            // The weights of the first two rows are figures, not counts.
            const QString format = k == 3 && r < 2 ? t.weightFormat : row.format;
            // Each field is 240 twips tall, whatever the height of its row's caption.
            out << field(row.columns.at(k), t.fieldLefts.at(k), fieldTop, t.fieldWidths.at(k), 240)
                       .right()
                       .format(format);
        }
    }
    return out;
}

// LabelSlot holds Latin-1 C strings. The same conversion names the label when a layout creates it
// and when fillSlot looks it up, so the two names match.
QString slotLabel(const LabelSlot& slot)
{
    return QString::fromLatin1(slot.label);
}

} // namespace

// Returns what setLabelCaption reports. The slot's section must be the section the layout put the
// label in; for example, kSummaryOrganisation names Section4, the report header of DataReport9.
bool fillSlot(Layout& layout, const LabelSlot& slot, const QString& text)
{
    return layout.setLabelCaption(QString::fromLatin1(slot.section), slotLabel(slot), text);
}

// A single flat level: each Command21 record prints one detail line under the page header's column
// headings.
Layout allProjectsSummaryLayout()
{
    Layout l;
    l.name = QStringLiteral("DataReport9");
    l.dataMember = QStringLiteral("Command21");
    l.caption = QStringLiteral("Summery Report of All project Estimates");
    l.width = 8625;
    // Column headings are bold and orange. Right alignment is added only to the two numeric
    // headings, Project Size and Person Days.
    const auto heading = [](const QString& name, int left, int top, int width, int height,
                            const QString& text) {
        return label(name, left, top, width, height, text).bold().colour(kOrange);
    };
    // The organisation label is created empty under the slot's name and is centred over 5040 twips
    // from 1728. It ends at 6768, just left of Label8 at 6912. Each page-header heading sits at
    // the same left as its detail field; for example, Project Size and fmcqv_size are both at
    // 4032.
    l.sections = {
        section(QStringLiteral("Section4"), Section::ReportHeader, 1545,
                {label(slotLabel(kSummaryOrganisation), 1728, 144, 5040, 576, QString())
                     .centre()
                     .font(kArial, 20.25)
                     .colour(kBlue)
                     .grow(),
                 label(QStringLiteral("Label6"), 1728, 1152, 5040, 285,
                       QStringLiteral("Summery Report Of All Project Estimates"))
                     .centre()
                     .font(kArial, 12),
                 label(QStringLiteral("Label8"), 6912, 144, 1440, 240, QStringLiteral("%d"))}),
        section(
            QStringLiteral("Section2"), Section::PageHeader, 480,
            {heading(QStringLiteral("Label3"), 288, 144, 1440, 288, QStringLiteral("Project Name")),
             heading(QStringLiteral("Label4"), 2016, 144, 1875, 240,
                     QStringLiteral("Estimation Technique")),
             heading(QStringLiteral("Label2"), 4032, 144, 1146, 240, QStringLiteral("Project Size"))
                 .right(),
             heading(QStringLiteral("Label1"), 5472, 144, 1425, 240, QStringLiteral("Person Days"))
                 .right(),
             label(QStringLiteral("Label7"), 7056, 0, 570, 240, QStringLiteral("%p")).right(),
             label(QStringLiteral("Label9"), 7632, 0, 288, 288, QStringLiteral("of")).centre(),
             label(QStringLiteral("Label10"), 7920, 0, 570, 240, QStringLiteral("%P"))}),
        section(QStringLiteral("Section1"), Section::Detail, 390,
                {field(QStringLiteral("fmcqv_prjname"), 288, 144, 1440, 240).grow(),
                 field(QStringLiteral("fmcqv_tech"), 2016, 144, 1872, 240).grow(),
                 field(QStringLiteral("fmcqv_size"), 4032, 144, 1152, 240).right().format(kFixed2),
                 field(QStringLiteral("fmcqv_pd"), 5472, 144, 1440, 240).right().format(kFixed2)},
                l.dataMember),
        section(QStringLiteral("Section3"), Section::PageFooter, 321),
        section(QStringLiteral("Section5"), Section::ReportFooter, 360),
    };
    return l;
}

// Three levels: the Command5_Grouping record, the Command5 project under it, and that project's
// Command6 rows printed as the figure table.
Layout projectSummaryLayout()
{
    Layout l;
    l.name = QStringLiteral("DataReport3");
    l.dataMember = QStringLiteral("Command5_Grouping");
    l.width = 6765;
    // top, project and figures are the data members of the three levels. Each group header and
    // footer pair, and the detail section, passes one of them.
    const QString top = l.dataMember;
    const QString project = QStringLiteral("Command5");
    // The Command6 rows get empty count and weight formats. productTop and effortTop equal
    // rowTops[6] and rowTops[7] (3600 and 4320), so every figure sits level with its caption.
    const QString figures = QStringLiteral("Command6");
    // Inside Command5_Header, the company name field uses member Command5, while the project name
    // and technique fields use member Command5_Grouping, reading the grouping record's key values.
    // The footers close the levels inner first: Command5 before Command5_Grouping.
    l.sections = {
        section(QStringLiteral("ReportHeader"), Section::ReportHeader, 0),
        section(QStringLiteral("PageHeader"), Section::PageHeader, 0),
        section(QStringLiteral("Command5_Grouping_Header"), Section::GroupHeader, 240,
                {label(QStringLiteral("Label13"), 4752, 0, 1005, 240, QStringLiteral("Page %p Of"))
                     .right()
                     .bold(),
                 label(QStringLiteral("Label14"), 5844, 0, 570, 240, QStringLiteral("%P")).bold()},
                top),
        section(QStringLiteral("Command5_Header"), Section::GroupHeader, 1728,
                {field(QStringLiteral("Text1"), 432, 144, 6048, 576,
                       QStringLiteral("fmc_qv_companyname"))
                     .member(project)
                     .font(kVerdana, 20.25)
                     .colour(kNavy)
                     .grow(),
                 label(QStringLiteral("Label20"), 432, 720, 2736, 285,
                       QStringLiteral("Summary Estimate of Project : "))
                     .font(kArial, 9),
                 field(QStringLiteral("txtfmc_qv_project_name"), 3312, 720, 1440, 285,
                       QStringLiteral("fmc_qv_project_name"))
                     .member(top),
                 label(QStringLiteral("Label22"), 432, 1152, 2016, 285,
                       QStringLiteral("Estimation Technique :"))
                     .font(kArial, 9),
                 field(QStringLiteral("txtfmc_qv_project_type"), 3312, 1152, 2730, 240,
                       QStringLiteral("fmc_et_est_tech"))
                     .member(top),
                 line(QStringLiteral("Line1"), 144, 1728, 6180)},
                project),
        section(QStringLiteral("Command6_Detail"), Section::Detail, 5184,
                figureTable({432,
                             144,
                             {432, 1728, 2900, 3788, 4600},
                             {576, 1008, 1440, 1872, 2592, 3312, 3600, 4320},
                             3600,
                             4320,
                             {1803, 2739, 3603, 4537},
                             {570, 570, 570, 570},
                             QString(),
                             QString()}),
                figures),
        section(QStringLiteral("Command5_Footer"), Section::GroupFooter, 30, {}, project),
        section(QStringLiteral("Command5_Grouping_Footer"), Section::GroupFooter, 0, {}, top),
        section(QStringLiteral("PageFooter"), Section::PageFooter, 0),
        section(QStringLiteral("ReportFooter"), Section::ReportFooter, 360),
    };
    return l;
}

// Five levels, outer to inner: the grouping record, the Command9 project, its Command13 rows, the
// Command14_Grouping modules, and the Command14 use cases. Headers open outer to inner and footers
// close inner to outer.
Layout projectDetailLayout()
{
    Layout l;
    l.name = QStringLiteral("DataReport6");
    l.dataMember = QStringLiteral("Command9_Grouping");
    l.width = 6675;
    const QString top = l.dataMember;
    const QString project = QStringLiteral("Command9");
    // The figure rows are printed by the Command13 group header, not by a detail section, so the
    // module groups and use case rows come below them.
    const QString figures = QStringLiteral("Command13");
    const QString modules = QStringLiteral("Command14_Grouping");
    const QString useCases = QStringLiteral("Command14");
    // Module table headings sit at top 288 of the module header. Each shares its left edge with
    // the detail field below it; for example, Simple and fmc_qv_actors_simple are both at 3312.
    const auto heading = [](const QString& name, int left, int width, const QString& text) {
        return label(name, left, 288, width, 240, text).right().bold().colour(kOrange);
    };
    // Command9_Grouping_Header is 6 twips tall and has no controls. The figure table here uses
    // kWhole for the six counts and kFixed2 for the weights and Total UUCP. Its Productivity and
    // Effort fields are moved below their captions.
    l.sections = {
        section(QStringLiteral("ReportHeader"), Section::ReportHeader, 30),
        section(QStringLiteral("PageHeader"), Section::PageHeader, 240,
                {label(QStringLiteral("Label15"), 3600, 0, 1005, 240, QStringLiteral("Page %p Of"))
                     .right()
                     .bold(),
                 label(QStringLiteral("Label17"), 4692, 0, 570, 240, QStringLiteral("%P")).bold()}),
        section(QStringLiteral("Command9_Grouping_Header"), Section::GroupHeader, 6, {}, top),
        section(QStringLiteral("Command9_Header"), Section::GroupHeader, 2499,
                {field(QStringLiteral("Text1"), 144, 144, 6045, 570,
                       QStringLiteral("fmc_qv_companyname"))
                     .member(project)
                     .font(kVerdana, 20.25)
                     .colour(kNavy)
                     .grow(),
                 label(QStringLiteral("Label18"), 144, 720, 2592, 285,
                       QStringLiteral("Detailed Estimate of Project :"))
                     .font(kArial, 9),
                 field(QStringLiteral("txtfmc_qv_project_name"), 2880, 720, 1440, 240,
                       QStringLiteral("fmc_qv_project_name"))
                     .member(top)
                     .bold(),
                 label(QStringLiteral("Label2"), 144, 1152, 2016, 240,
                       QStringLiteral("Estimation Technique :"))
                     .bold(),
                 field(QStringLiteral("txtfmc_et_est_tech"), 2880, 1152, 1440, 240,
                       QStringLiteral("fmc_et_est_tech"))
                     .member(top)
                     .bold(),
                 line(QStringLiteral("Line1"), 144, 2448, 6336)},
                project),
        section(QStringLiteral("Command13_Header"), Section::GroupHeader, 5205,
                figureTable({288,
                             0,
                             {288, 1584, 2880, 3744, 4608},
                             {432, 864, 1296, 1728, 2448, 3168, 3456, 4176},
                             3700,
                             4376,
                             {1440, 2448, 3256, 4537},
                             {720, 750, 795, 945},
                             kWhole,
                             kFixed2}),
                figures),
        section(QStringLiteral("Section1"), Section::GroupHeader, 645,
                {line(QStringLiteral("Line4"), 144, 0, 6336),
                 label(QStringLiteral("Label1"), 144, 0, 1152, 285, QStringLiteral("Module Name :"))
                     .bold()
                     .colour(kOrange),
                 field(QStringLiteral("Text2"), 1296, 0, 1725, 285,
                       QStringLiteral("fmc_qv_use_module")),
                 heading(QStringLiteral("Label11"), 2016, 1005, QStringLiteral("Complexity")),
                 heading(QStringLiteral("Label12"), 3312, 630, QStringLiteral("Simple")),
                 heading(QStringLiteral("Label13"), 4176, 810, QStringLiteral("Average")),
                 heading(QStringLiteral("Label14"), 5328, 810, QStringLiteral("Complex")),
                 line(QStringLiteral("Line2"), 144, 576, 6330)},
                modules),
        section(QStringLiteral("Command14_Detail"), Section::Detail, 405,
                {field(QStringLiteral("fmc_qv_Usecase_Desc"), 144, 0, 1584, 288).grow(),
                 field(QStringLiteral("fmc_qv_complexity"), 2016, 0, 1005, 240).right(),
                 field(QStringLiteral("fmc_qv_actors_simple"), 3312, 0, 630, 240).right(),
                 field(QStringLiteral("fmc_qv_actors_average"), 4176, 0, 795, 240).right(),
                 field(QStringLiteral("fmc_qv_actors_complex"), 5328, 0, 800, 240).right(),
                 line(QStringLiteral("Line3"), 144, 0, 6480)},
                useCases),
        section(QStringLiteral("Section2"), Section::GroupFooter, 60,
                {line(QStringLiteral("Line5"), 0, 0, 6624)}, modules),
        section(QStringLiteral("Command13_Footer"), Section::GroupFooter, 0, {}, figures),
        section(QStringLiteral("Command9_Footer"), Section::GroupFooter, 30, {}, project),
        section(QStringLiteral("Command9_Grouping_Footer"), Section::GroupFooter, 0, {}, top),
        section(QStringLiteral("PageFooter"), Section::PageFooter, 30),
        section(QStringLiteral("ReportFooter"), Section::ReportFooter, 360),
    };
    return l;
}

// A single level: the project's one Command28 record fills a fixed table of 11 rows and a total,
// all in one Detail section.
Layout costReportLayout()
{
    Layout l;
    l.name = QStringLiteral("DataReport15");
    l.dataMember = QStringLiteral("Command28");
    l.width = 7530;
    QList<Control> table;
    table << label(QStringLiteral("Label5"), 144, 0, 2736, 288, QStringLiteral("Estimated Effort"))
                 .bold()
          << field(QStringLiteral("fmc_qv_estime"), 3024, 0, 1296, 288).right()
          << field(QStringLiteral("fmc_qv_pd_cost"), 4464, 0, 1296, 288).right()
          << field(QStringLiteral("fmc_qv_eff_cost"), 5904, 0, 1440, 288).right().format(kFixed2);
    // Rows 1 to 10 sit 288 twips apart below the Estimated Effort row and reuse its column lefts.
    // For example, k = 3 gives fmc_qv_cost3, fmc_qv_qt3, fmc_qv_utrt3 and fmc_qv_amt3 at top 864.
    for (int k = 1; k <= 10; ++k) {
        const QString n = QString::number(k);
        table << field(QStringLiteral("fmc_qv_cost") + n, 144, 288 * k, 2736, 288)
              << field(QStringLiteral("fmc_qv_qt") + n, 3024, 288 * k, 1296, 288).right()
              << field(QStringLiteral("fmc_qv_utrt") + n, 4464, 288 * k, 1296, 288).right()
              << field(QStringLiteral("fmc_qv_amt") + n, 5904, 288 * k, 1440, 288)
                     .right()
                     .format(kFixed2);
    }
    // Row 10 ends at 2880 + 288 = 3168, and the total sits at 3312, between lines at 3312 and
    // 3600. Its field starts at 5760 with width 1584, so its right edge, 7344, matches the Amount
    // column (5904 + 1440). The Detail height of 3672 leaves 72 twips below the last line.
    table << label(QStringLiteral("Label6"), 144, 3312, 2736, 288,
                   QStringLiteral("Total project Cost"))
                 .font(kArial, 9.75)
          << field(QStringLiteral("fmc_qv_tot_cost"), 5760, 3312, 1584, 288).right().format(kFixed2)
          << line(QStringLiteral("Line3"), 144, 3312, 7344)
          << line(QStringLiteral("Line4"), 144, 3600, 7344);
    // Headings are 288 tall at top 0, so they fit between Line1 at 0 and Line2 at 288 of the
    // 288-twip page header.
    const auto heading = [](const QString& name, int left, int width, const QString& text) {
        return label(name, left, 0, width, 288, text).bold();
    };
    // The organisation and project name labels are created empty in Section4 under the
    // kCostOrganisation and kCostProjectName names, for the caller to fill with fillSlot.
    l.sections = {
        section(
            QStringLiteral("Section4"), Section::ReportHeader, 1005,
            {label(slotLabel(kCostOrganisation), 720, 144, 3600, 288, QString()).font(kArial, 12),
             label(QStringLiteral("Label9"), 720, 432, 4752, 288,
                   QStringLiteral("Cost Estimation Report"))
                 .font(kArial, 11.25),
             label(slotLabel(kCostProjectName), 720, 720, 4032, 285, QString()).font(kArial, 9.75),
             label(QStringLiteral("Label13"), 5760, 720, 1005, 240, QStringLiteral("Page %p Of"))
                 .right()
                 .bold(),
             label(QStringLiteral("Label14"), 6852, 720, 570, 240, QStringLiteral("%P")).bold()}),
        section(QStringLiteral("Section2"), Section::PageHeader, 288,
                {line(QStringLiteral("Line1"), 0, 0, 7488),
                 heading(QStringLiteral("Label1"), 144, 2592, QStringLiteral("Cost Item")),
                 heading(QStringLiteral("Label2"), 2880, 1440, QStringLiteral("Quantity")).right(),
                 heading(QStringLiteral("Label3"), 4464, 1296, QStringLiteral("Unit Rate")).right(),
                 heading(QStringLiteral("Label4"), 5904, 1584, QStringLiteral("Amount")).right(),
                 line(QStringLiteral("Line2"), 0, 288, 7488)}),
        section(QStringLiteral("Section1"), Section::Detail, 3672, table, l.dataMember),
        section(QStringLiteral("Section3"), Section::PageFooter, 360),
        section(QStringLiteral("Section5"), Section::ReportFooter, 360),
    };
    return l;
}

// The project record (EvidenceProject) heads the report. Below it come three tables, each a group
// level named after the table, with its rows under its own data member.
Layout evidenceLayout()
{
    Layout l;
    l.name = QStringLiteral("EvidenceReport");
    l.dataMember = QStringLiteral("EvidenceProject");
    l.caption = QStringLiteral("ESTIMATE EVIDENCE");
    l.width = 9000;
    const QString factors = QStringLiteral("EvidenceFactors");
    const QString methods = QStringLiteral("EvidenceMethods");
    const QString projects = QStringLiteral("EvidenceProjects");
    // One table: a caption, bold orange column headings and a line under them.
    struct Column {
        // Heading text, bound column, left edge and width in twips, and whether the heading and
        // the field are right-aligned together.
        QString heading;
        QString field;
        int left;
        int width;
        bool right;
    };
    // Builds a table's two sections. The GroupHeader, bound to the table's name and 744 twips
    // tall, holds the caption at 144, headings at 432 named "lbl" plus the column, and a line at
    // 696. The Detail, bound to `member`, holds one growing field per column at top 24 in a
    // 288-twip row.
    const auto table = [](const QString& name, const QString& caption, const QList<Column>& columns,
                          const QString& member) {
        QList<Control> head{
            label(name + QStringLiteral("Caption"), 0, 144, 9000, 285, caption).font(kArial, 9)};
        QList<Control> row;
        for (const Column& c : columns) {
            Make h = label(QStringLiteral("lbl") + c.field, c.left, 432, c.width, 240, c.heading)
                         .bold()
                         .colour(kOrange);
            Make f = field(c.field, c.left, 24, c.width, 240);
            // Alignment is applied to the heading and the field together, so each value lines up
            // under its heading.
            if (c.right) {
                h.right();
                f.right();
            }
            head << h;
            row << f.grow();
        }
        head << line(name + QStringLiteral("Line"), 0, 696, 9000);
        // The header section is named and bound by the table name, while the detail section takes
        // the name and member of the row set. For example, EvidenceFactorTable_Header pairs with
        // EvidenceFactors_Detail.
        return std::pair{
            section(name + QStringLiteral("_Header"), Section::GroupHeader, 744, head, name),
            section(member + QStringLiteral("_Detail"), Section::Detail, 288, row, member)};
    };
    // The last column ends exactly at the layout width: Change starts at 7776 with width 1224.
    // Most neighbours leave a 144-twip gap; for example, Rating ends at 5040 and One Lower starts
    // at 5184.
    const auto [factorHead, factorRow] =
        table(QStringLiteral("EvidenceFactorTable"),
              QStringLiteral("Sensitivity: the effort with each rating one point lower and higher"),
              {{QStringLiteral("Factor"), QStringLiteral("factor"), 0, 720, false},
               {QStringLiteral("Description"), QStringLiteral("description"), 720, 3456, false},
               {QStringLiteral("Rating"), QStringLiteral("rating"), 4176, 864, true},
               {QStringLiteral("One Lower"), QStringLiteral("effort_down"), 5184, 1152, true},
               {QStringLiteral("One Higher"), QStringLiteral("effort_up"), 6480, 1152, true},
               {QStringLiteral("Change"), QStringLiteral("change"), 7776, 1224, true}},
              factors);
    // Method ends at 2016, where AUCP/PD begins with no gap. Leave-One-Out MMRE runs from 6912 for
    // 2088 twips to end at 9000.
    const auto [methodHead, methodRow] = table(
        QStringLiteral("EvidenceMethodTable"), QStringLiteral("Calibrated Productivity"),
        {{QStringLiteral("Method"), QStringLiteral("method"), 0, 2016, false},
         {QStringLiteral("AUCP/PD"), QStringLiteral("productivity"), 2016, 1152, true},
         {QStringLiteral("h/UCP"), QStringLiteral("h_per_ucp"), 3312, 1008, true},
         {QStringLiteral("MMRE"), QStringLiteral("mmre"), 4464, 1008, true},
         {QStringLiteral("PRED(25)"), QStringLiteral("pred25"), 5616, 1152, true},
         {QStringLiteral("Leave-One-Out MMRE"), QStringLiteral("loo_mmre"), 6912, 2088, true}},
        methods);
    // These columns touch with no gaps: 0 + 2160 = 2160, 2160 + 1296 = 3456, and so on up to 7632
    // + 1368 = 9000.
    const auto [projectHead, projectRow] = table(
        QStringLiteral("EvidenceProjectTable"), QStringLiteral("Completed Projects"),
        {{QStringLiteral("Project"), QStringLiteral("name"), 0, 2160, false},
         {QStringLiteral("Type"), QStringLiteral("type"), 2160, 1296, false},
         {QStringLiteral("Source"), QStringLiteral("source"), 3456, 1296, false},
         {QStringLiteral("AUCP"), QStringLiteral("aucp"), 4752, 864, true},
         {QStringLiteral("Actual PD"), QStringLiteral("days"), 5616, 1008, true},
         {QStringLiteral("AUCP/PD"), QStringLiteral("own_productivity"), 6624, 1008, true},
         {QStringLiteral("Relative Error"), QStringLiteral("relative_error"), 7632, 1368, true}},
        projects);

    // The project's figures, one labelled line each; long lines grow.
    QList<Control> header{
        field(QStringLiteral("Text1"), 0, 0, 9000, 570, QStringLiteral("fmc_qv_companyname"))
            .font(kVerdana, 20.25)
            .colour(kNavy)
            .grow(),
        label(QStringLiteral("Label1"), 0, 720, 2880, 285,
              QStringLiteral("Estimate Evidence of Project :"))
            .font(kArial, 9),
        field(QStringLiteral("project_name"), 2880, 720, 6120, 285).font(kArial, 9).grow(),
        label(QStringLiteral("Label2"), 0, 1008, 2880, 285, QStringLiteral("Project Type :"))
            .font(kArial, 9),
        field(QStringLiteral("project_type"), 2880, 1008, 6120, 285).font(kArial, 9),
        line(QStringLiteral("Line1"), 0, 1368, 9000)};
    // Each entry is a caption and its column. The loop names the caption label "lbl" plus the
    // column and, through the short field form, the field "txt" plus the column.
    const QList<std::pair<QString, QString>> lines = {
        {QStringLiteral("Estimate"), QStringLiteral("figures")},
        {QStringLiteral("Suggestion"), QStringLiteral("suggestion")},
        {QStringLiteral("Range"), QStringLiteral("range")},
        {QStringLiteral("80 % Interval"), QStringLiteral("interval80")},
        {QStringLiteral("Calibration"), QStringLiteral("calibration")},
        {QStringLiteral("Sensitivity"), QStringLiteral("sensitivity")}};
    // After the six lines, top is 1512 + 6 × 360 = 3672, and the project header's height is taken
    // as top + 144 = 3816. Adding an entry here therefore grows the section with no other change.
    int top = 1512;
    for (const auto& [caption, column] : lines) {
        header << label(QStringLiteral("lbl") + column, 0, top, 2016, 285, caption).bold()
               << field(column, 2160, top, 6840, 285).grow();
        top += 360;
    }

    // Laid out as the page header, the project header, then each table's header and rows. Only the
    // method table has a footer, bound to EvidenceMethodTable, which holds the interval95 field.
    l.sections = {
        section(QStringLiteral("PageHeader"), Section::PageHeader, 240,
                {label(QStringLiteral("Label13"), 6912, 0, 1440, 240, QStringLiteral("Page %p Of"))
                     .right()
                     .bold(),
                 label(QStringLiteral("Label14"), 8424, 0, 576, 240, QStringLiteral("%P")).bold()}),
        section(QStringLiteral("EvidenceProject_Header"), Section::GroupHeader, top + 144, header,
                l.dataMember),
        factorHead,
        factorRow,
        methodHead,
        methodRow,
        section(QStringLiteral("EvidenceMethodTable_Footer"), Section::GroupFooter, 360,
                {field(QStringLiteral("interval95"), 0, 72, 9000, 240).grow()},
                QStringLiteral("EvidenceMethodTable")),
        projectHead,
        projectRow,
    };
    return l;
}

} // namespace tervox::report
