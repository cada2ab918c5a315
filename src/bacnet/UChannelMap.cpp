/*
 * Shows which DMX channels the rows of one access table take, and writes that view as a PNG or PDF
 * report. TFChannelMap rebuilds a ChannelUsage from the tables given to setSource and hands the
 * grid a pointer to it. ChannelGrid reduces that usage to a per-channel row count plus the first
 * row on each channel, and colours its cells from them. The same paintCells drawing serves the
 * screen and both reports. Clicks on a cell or a finding come back out as rowActivated with the
 * table's row number. While the window is hidden, refresh only marks the map stale, and showEvent
 * catches up.
 */
#include "UChannelMap.h"

#include "bacnet/AccessTables.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/Globals.h"
#include "common/LangAdded.h"
#include "common/TextRules.h"
#include "common/WindowLook.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QToolTip>
#include <QVBoxLayout>

namespace rv318 {

namespace {

// One colour per row, by its row number, so a row keeps its colour while others change. No red:
// red marks shared channels.
constexpr QRgb RowColours[] = {
    0x4e79a7, 0xf28e2b, 0x59a14f, 0xb07aa1, 0x76b7b2, 0xedc948,
    0x9c755f, 0x86bcb6, 0x8cd17d, 0xd4a6c8, 0xa0cbe8, 0xffbe7d,
};
const QColor SharedColour(220, 0, 0);
const QColor PastCountColour(190, 190, 190);
const QColor FreeColour(Qt::white);

// Rows are numbered from 1, so row 1 takes the first colour, and row 13 takes it again: (13 - 1) %
// 12 = 0.
QColor rowColour(int row) { return QColor(RowColours[(row - 1) % std::size(RowColours)]); }

// Both are in report pixels at ReportDpi. Every text line of a report is ReportLine high.
constexpr int ReportMargin = 16;
constexpr int ReportLine = 16;
// The resolution the report's pixels and its font sizes stand for: the screen's usual one, and
// a QImage's by default.
constexpr int ReportDpi = 96;
// Findings an image lists before it says how many more there are.
constexpr qsizetype Png_Finding_Lines = 40;

// 8 points at ReportDpi, whatever the widget's own font size is.
QFont reportFont(const QFont &base)
{
    QFont f = base;
    f.setPointSizeF(8);
    return f;
}

} // namespace

// ---- the cells ----

ChannelGrid::ChannelGrid(const Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("ChannelGrid"));
    setMouseTracking(true);
    // The size is fixed, so the painted cells always match channelAt's arithmetic. It comes to 32
    // × 28 + 1 by 16 × 22 + 1, which is 897 by 353.
    setFixedSize(sizeHint());
}

// The extra pixel holds the right and bottom border lines that drawRect puts just past the last
// cell.
QSize ChannelGrid::sizeHint() const { return {Columns * CellWidth + 1, Rows * CellHeight + 1}; }

// Only the pointer is kept, so the usage must outlive the grid or be replaced. TFChannelMap passes
// its own m_usage. Rows without a position take no channel. Example: rows at 10–12 and 12–13 give
// channel 12 a count of 2, and its first row is the earlier one.
void ChannelGrid::setUsage(const ChannelUsage *usage)
{
    m_usage = usage;
    m_first.fill(-1, Dmx_Universe_Channels);
    m_count.fill(0, Dmx_Universe_Channels);
    if (usage)
        for (int i = 0; i < usage->rows.size(); ++i) {
            const ChannelRow &r = usage->rows.at(i);
            if (!r.hasPosition())
                continue;
            for (int c = r.firstChannel(); c <= std::min(r.lastChannel(), Dmx_Universe_Channels); ++c) {
                // Post-increment: the row index is recorded only when the channel had no row yet.
                if (m_count[c - 1]++ == 0)
                    m_first[c - 1] = i;
            }
        }
    update();
}

// Example: channel 33 gives i = 32, which is column 0 of row 1, at (0, 22).
QRect ChannelGrid::cellRect(int channel)
{
    const int i = channel - 1;
    return {(i % Columns) * CellWidth, (i / Columns) * CellHeight, CellWidth, CellHeight};
}

// The negative check is needed because integer division truncates toward zero: x = -5 would
// otherwise give column 0. Example: (60, 30) is column 2 of row 1, which is channel 35.
int ChannelGrid::channelAt(const QPoint &pos)
{
    const int col = pos.x() / CellWidth;
    const int row = pos.y() / CellHeight;
    if (pos.x() < 0 || pos.y() < 0 || col >= Columns || row >= Rows)
        return 0;
    return row * Columns + col + 1;
}

int ChannelGrid::rowCountOn(int channel) const
{
    return channel >= 1 && channel <= Dmx_Universe_Channels && m_usage ? m_count.at(channel - 1) : 0;
}

// Order of precedence: a shared channel is red, and one row gives that row's colour by its table
// row number. Only an unused channel past the count is grey, so a row reaching past the count
// keeps its colour there.
QColor ChannelGrid::cellColor(int channel) const
{
    if (channel < 1 || channel > Dmx_Universe_Channels || !m_usage)
        return FreeColour;
    const int count = m_count.at(channel - 1);
    if (count > 1)
        return SharedColour;
    if (count == 1)
        return rowColour(m_usage->rows.at(m_first.at(channel - 1)).row);
    return channel > m_usage->channelCount ? PastCountColour : FreeColour;
}

// This draws nothing but the cells, so the reports can reuse it under their own painter transform.
void ChannelGrid::paintCells(QPainter &p) const
{
    QFont small = font();
    small.setPointSizeF(6.5);
    p.setFont(small);
    for (int channel = 1; channel <= Dmx_Universe_Channels; ++channel) {
        const QRect r = cellRect(channel);
        const QColor fill = cellColor(channel);
        p.fillRect(r, fill);
        // A row that runs past the channel count keeps its colour there, struck through in grey.
        if (m_usage && channel > m_usage->channelCount && m_count.at(channel - 1) > 0)
            p.fillRect(r, QBrush(PastCountColour.darker(140), Qt::BDiagPattern));
        p.setPen(QColor(150, 150, 150));
        p.drawRect(r);
        // The number's colour follows the fill, so it stays readable on dark row colours and on
        // red.
        p.setPen(fill.lightness() < 120 ? Qt::white : QColor(60, 60, 60));
        p.drawText(r, Qt::AlignCenter, QString::number(channel));
    }
}

void ChannelGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintCells(p);
}

// The first line gets the channel and the channel less one. Then comes one line per row on the
// channel, and a free line when there is none.
QString ChannelGrid::toolTipFor(int channel) const
{
    if (channel < 1 || channel > Dmx_Universe_Channels)
        return {};
    QStringList lines{m_g.lang(Msg_Channel_Tip).arg(channel).arg(channel - 1)};
    if (m_usage) {
        for (const int i : m_usage->rowsOnChannel(channel)) {
            const ChannelRow &r = m_usage->rows.at(i);
            lines << m_g.lang(Msg_Channel_Tip_Row).arg(r.row).arg(Trim(r.objectType), Trim(r.instance), r.mnemonic);
        }
        // A single line means the loop added no row.
        if (lines.size() == 1)
            lines << m_g.lang(Msg_Channel_Tip_Free);
        if (channel > m_usage->channelCount)
            lines << m_g.lang(Msg_Channel_Tip_Past).arg(m_usage->channelCount);
    }
    return lines.join(u'\n');
}

// The tooltip is handled here so it can be given the cell's rect; Qt then hides it once the mouse
// leaves that cell. Outside the cells any tooltip is hidden, and returning true stops the default
// handling.
bool ChannelGrid::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int channel = channelAt(help->pos());
        if (channel > 0)
            QToolTip::showText(help->globalPos(), toolTipFor(channel), this, cellRect(channel));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void ChannelGrid::mousePressEvent(QMouseEvent *e)
{
    const int channel = channelAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && channel > 0)
        emit channelClicked(channel);
    QWidget::mousePressEvent(e);
}

// ---- the window ----

TFChannelMap::TFChannelMap(Globals &g, QWidget *parent) : QDialog(parent), m_g(g)
{
    setObjectName(QStringLiteral("TFChannelMap"));
    applyWindowLook(this);

    m_grid = new ChannelGrid(g, this);
    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    LB_Findings = new QListWidget(this);
    LB_Findings->setObjectName(QStringLiteral("LB_Findings"));
    LB_Findings->setMinimumHeight(110);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->setWordWrap(true);

    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    Btn_Save_PNG = makePanelButton(buttons, "Btn_Save_PNG");
    Btn_Print_PDF = makePanelButton(buttons, "Btn_Print_PDF");
    Btn_Close = makePanelButton(buttons, "Btn_Close");
    // Pins the size makePanelButton gave, so the layout cannot shrink the buttons.
    for (QPushButton *b : {Btn_Save_PNG, Btn_Print_PDF, Btn_Close})
        b->setMinimumSize(b->size());
    row->addWidget(Btn_Save_PNG);
    row->addWidget(Btn_Print_PDF);
    row->addStretch();
    row->addWidget(Btn_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(L_Summary);
    // The grid keeps its fixed size centred. The findings list takes the spare height (stretch 1).
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addWidget(LB_Findings, 1);
    layout->addWidget(L_Status);
    layout->addWidget(buttons);

    connect(m_grid, &ChannelGrid::channelClicked, this, &TFChannelMap::cellClicked);
    // Finding items carry their table row number in UserRole. The "no findings" item has none, so
    // toInt gives 0 and the click is ignored.
    connect(LB_Findings, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int r = item->data(Qt::UserRole).toInt();
        if (r > 0)
            emit rowActivated(m_section, r);
    });
    connect(Btn_Save_PNG, &QPushButton::clicked, this, &TFChannelMap::Btn_Save_PNGClick);
    connect(Btn_Print_PDF, &QPushButton::clicked, this, &TFChannelMap::Btn_Print_PDFClick);
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::close);

    // Set_Lang runs recompute while m_tables is still null, so the map starts out empty.
    Set_Lang();
    m_grid->setUsage(&m_usage);
}

void TFChannelMap::Set_Lang()
{
    setWindowTitle(m_g.lang(Msg_Channel_Map) + QStringLiteral(" - ") + sectionName());
    Btn_Save_PNG->setText(m_g.lang(Msg_Channel_Save_Png));
    Btn_Print_PDF->setText(m_g.lang(Msg_Channel_Print_Pdf));
    Btn_Close->setText(m_g.lang(Msg_Channel_Close));
    recompute();
}

QString TFChannelMap::sectionName() const { return m_g.lang(m_section == AccessSection::Read ? 606 : 607); }

// Only the table pointer is kept, and it is read again on every recompute. The status line is
// cleared because an export message belongs to the previous source.
void TFChannelMap::setSource(const AccessTables *tables, AccessSection section, int masterType, int channelCount)
{
    m_tables = tables;
    m_section = section;
    m_masterType = masterType;
    m_channelCount = channelCount;
    setWindowTitle(m_g.lang(Msg_Channel_Map) + QStringLiteral(" - ") + sectionName());
    L_Status->clear();
    recompute();
}

// While hidden, the map is only marked stale, so edits to the table cost nothing until the window
// is shown.
void TFChannelMap::refresh()
{
    if (isVisible())
        recompute();
    else
        m_stale = true;
}

void TFChannelMap::showEvent(QShowEvent *e)
{
    if (m_stale)
        recompute();
    QDialog::showEvent(e);
}

// m_usage is replaced wholesale, so the grid must rebuild its counts even though the pointer stays
// the same.
void TFChannelMap::recompute()
{
    m_stale = false;
    m_usage = m_tables ? channelUsage(m_tables->grid(m_section), m_section, m_masterType, m_channelCount)
                       : ChannelUsage{m_section, m_channelCount, {}, {}};
    m_grid->setUsage(&m_usage);
    L_Summary->setText(summary());
    LB_Findings->clear();
    const QStringList texts = findingTexts();
    // Text i belongs to finding i whenever there are findings. The lone placeholder text gets no
    // row data.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *item = new QListWidgetItem(texts.at(i), LB_Findings);
        if (!m_usage.findings.isEmpty()) {
            const ChannelFinding &f = m_usage.findings.at(i);
            item->setData(Qt::UserRole, m_usage.rows.at(f.rowIndex).row);
            item->setForeground(f.kind == ChannelFindingKind::Overlap ? SharedColour : QColor(Qt::black));
        }
    }
}

// Example: a count of 600 is clamped to 512, and a negative count to 0. Channels past the count
// are left out of "used".
QString TFChannelMap::summary() const
{
    // Channels within the count that at least one row takes; what lies past it is a finding.
    int used = 0;
    const int within = std::clamp(m_channelCount, 0, Dmx_Universe_Channels);
    for (int c = 1; c <= within; ++c)
        used += m_grid->rowCountOn(c) > 0 ? 1 : 0;
    return m_g.lang(Msg_Channel_Summary).arg(sectionName()).arg(m_usage.rows.size()).arg(used).arg(m_channelCount);
}

// One text per finding, in the same order, which recompute and paintReportFindings rely on for
// indexing.
QStringList TFChannelMap::findingTexts() const
{
    QStringList texts;
    for (const ChannelFinding &f : m_usage.findings)
        texts << m_usage.message(f, m_g.Lang_Table);
    if (texts.isEmpty())
        texts << m_g.lang(Msg_Channel_No_Findings);
    return texts;
}

// Example: channel 40 is taken by rows at usage indexes [2, 5]. The first click selects index 2, a
// second click on 40 selects 5, and a third goes back to 2. Clicking any other channel starts
// again at 0. The modulo keeps the index in range if the list has shrunk between clicks.
void TFChannelMap::cellClicked(int channel)
{
    const QList<int> on = m_usage.rowsOnChannel(channel);
    if (on.isEmpty())
        return;
    // Clicking a shared channel again goes on to its next row.
    m_nextOnChannel = channel == m_lastChannel ? (m_nextOnChannel + 1) % on.size() : 0;
    m_lastChannel = channel;
    emit rowActivated(m_section, m_usage.rows.at(on.at(m_nextOnChannel)).row);
}

// Two head lines plus the findings, and one more ReportLine for the half-line gaps above and below
// the cells. Example: 3 findings give 929 by 353 + 32 + 80 + 16 = 481.
QSize TFChannelMap::reportSize(qsizetype findingLines) const
{
    const QSize cells = m_grid->sizeHint();
    const int lines = 2 + int(findingLines);
    return {cells.width() + 2 * ReportMargin, cells.height() + 2 * ReportMargin + lines * ReportLine + ReportLine};
}

// Trace: the title is at y 16, the summary at 32, and the cells at 56 (32 + 16 + 8). It returns 56
// + 353 + 8 = 417. `width` is the text width, without margins.
int TFChannelMap::paintReportHead(QPainter &p, int width) const
{
    p.setFont(reportFont(font()));
    p.setPen(Qt::black);
    int y = ReportMargin;
    p.drawText(QRect(ReportMargin, y, width, ReportLine), Qt::AlignLeft | Qt::AlignVCenter,
               windowTitle() + QStringLiteral(" - ") + m_g.Conf_Name);
    y += ReportLine;
    p.drawText(QRect(ReportMargin, y, width, ReportLine), Qt::AlignLeft | Qt::AlignVCenter, summary());
    y += ReportLine + ReportLine / 2;
    p.save();
    p.translate(ReportMargin, y);
    m_grid->paintCells(p);
    p.restore();
    return y + m_grid->sizeHint().height() + ReportLine / 2;
}

void TFChannelMap::paintReportFindings(QPainter &p, const QStringList &texts, int y, int width, qsizetype from,
                                       qsizetype to) const
{
    p.setFont(reportFont(font()));
    for (qsizetype i = from; i < to; ++i) {
        // The bound check is needed because the texts can hold the placeholder or the "more" line,
        // which have no finding.
        const bool shared = i < m_usage.findings.size() && m_usage.findings.at(i).kind == ChannelFindingKind::Overlap;
        p.setPen(shared ? SharedColour : QColor(Qt::black));
        p.drawText(QRect(ReportMargin, y, width, ReportLine), Qt::AlignLeft | Qt::AlignVCenter, texts.at(i));
        y += ReportLine;
    }
}

bool TFChannelMap::savePng(const QString &file, QString *error) const
{
    // The map with the first findings: an image of every one of hundreds would be too tall for
    // a report page or an image viewer; the PDF lists them all.
    QStringList texts = findingTexts();
    // Example: 45 findings become 40 lines plus one line giving 5 more.
    if (texts.size() > Png_Finding_Lines) {
        const qsizetype more = texts.size() - Png_Finding_Lines;
        texts.resize(Png_Finding_Lines);
        texts << m_g.lang(Msg_Channel_More).arg(more);
    }
    // Twice the screen size, for print.
    const QSize size = reportSize(texts.size());
    // The image is twice the report size, with the painter scaled by 2. Layout coordinates stay in
    // report pixels while the pixels double. The painter's scope ends before the image is written.
    QImage image(size * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(2, 2);
        const int width = size.width() - 2 * ReportMargin;
        paintReportFindings(p, texts, paintReportHead(p, width), width, 0, texts.size());
    }
    // QSaveFile replaces the target only on commit. Any failure before that leaves an existing
    // file as it was.
    QSaveFile out(file);
    QImageWriter writer(&out, "png");
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool TFChannelMap::printPdf(const QString &file, QString *error) const
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(windowTitle());
        pdf.setCreator(QStringLiteral("RV318-K205 Configurator"));
        // At ReportDpi one report pixel is one device pixel before scaling, so the font sizes keep
        // their intended proportion.
        pdf.setResolution(ReportDpi);
        QPainter p;
        if (!p.begin(&pdf)) {
            if (error)
                *error = QStringLiteral("the page could not be started");
            return false;
        }
        // The page takes the report at the resolution its fonts are sized for, scaled to the
        // page's width (the head, at least, on the first page); the findings run on over as many
        // pages as they need.
        const QStringList texts = findingTexts();
        // Scaling to the head plus one finding ensures that the first page holds at least the head
        // and one finding line.
        const QSize head = reportSize(1);  // the head and one finding
        const QRect page = p.viewport();
        const int width = head.width() - 2 * ReportMargin;
        const qreal scale = std::min(qreal(page.width()) / head.width(), qreal(page.height()) / head.height());
        const int pageHeight = int(page.height() / scale);
        p.scale(scale, scale);
        int y = paintReportHead(p, width);
        qsizetype from = 0;
        while (from < texts.size()) {
            // Lines left on this page, at least 1, so the loop always moves on. Example: with
            // pageHeight 600 and the head ending at 417, (600 - 16 - 417) / 16 gives 10 lines.
            // Later pages start at 16 and take 35.
            const qsizetype fit = std::max<qsizetype>(1, (pageHeight - ReportMargin - y) / ReportLine);
            const qsizetype to = std::min(texts.size(), from + fit);
            paintReportFindings(p, texts, y, width, from, to);
            from = to;
            if (from < texts.size()) {
                if (!pdf.newPage()) {
                    if (error)
                        *error = QStringLiteral("a new page could not be started");
                    return false;
                }
                y = ReportMargin;
            }
        }
        p.end();
    }
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

// Example: the write table gives "channel-map-write.png" in Conf_Path, or the bare name when no
// configuration path is set.
QString TFChannelMap::proposedFile(const char *suffix) const
{
    const QString name = QStringLiteral("channel-map-%1.%2")
                             .arg(m_section == AccessSection::Read ? QStringLiteral("read") : QStringLiteral("write"),
                                  QLatin1String(suffix));
    return m_g.Conf_Path.isEmpty() ? name : QDir(m_g.Conf_Path).filePath(name);
}

// Both exports share this flow through a member-function pointer. An empty file name means the
// dialog was cancelled, and nothing is written.
void TFChannelMap::exportTo(int captionEntry, const char *suffix, const QString &filter,
                            bool (TFChannelMap::*write)(const QString &, QString *) const)
{
    const QString file = fileDialogs().saveFile(this, m_g.lang(captionEntry), proposedFile(suffix), filter);
    if (file.isEmpty())
        return;
    QString error;
    if (!(this->*write)(file, &error)) {
        // Cleared so that an earlier success message does not stand beside the error box.
        L_Status->clear();
        dialogs().error(this, m_g.lang(Msg_Channel_Not_Written).arg(QDir::toNativeSeparators(file), error));
        return;
    }
    L_Status->setText(m_g.lang(Msg_Channel_Written).arg(QDir::toNativeSeparators(file)));
}

void TFChannelMap::Btn_Save_PNGClick()
{
    exportTo(Msg_Channel_Save_Png, "png", QStringLiteral("PNG image (*.png)"), &TFChannelMap::savePng);
}

void TFChannelMap::Btn_Print_PDFClick()
{
    exportTo(Msg_Channel_Print_Pdf, "pdf", QStringLiteral("PDF document (*.pdf)"), &TFChannelMap::printPdf);
}

} // namespace rv318
