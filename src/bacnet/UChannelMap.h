#pragma once
// TFChannelMap, "Channel Map": the 512 DMX channels of the access table on view as 32 × 16
// cells, each in the colour of the row that takes it, shared channels red, channels past the
// channel count grey; the findings listed below. Hovering a cell names its rows, clicking a cell
// or a finding selects the row in the access window; the map follows every edit of the table.
// It saves itself as a PNG image or a PDF page for the commissioning report.

#include "bacnet/ChannelUsage.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;
class QPainter;
class QPushButton;

namespace rv318 {

struct Globals;
class AccessTables;

// The cells. Object name "ChannelGrid".
class ChannelGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 32;
    static constexpr int Rows = Dmx_Universe_Channels / Columns;
    static constexpr int CellWidth = 28;
    static constexpr int CellHeight = 22;

    ChannelGrid(const Globals &g, QWidget *parent = nullptr);

    void setUsage(const ChannelUsage *usage);
    // The cell of a DMX channel (from 1), in the widget's coordinates.
    static QRect cellRect(int channel);
    // The channel under a point, or 0.
    static int channelAt(const QPoint &pos);
    // What hovering the channel shows: the channel, its Position and each row on it.
    QString toolTipFor(int channel) const;
    // How many rows take the channel.
    int rowCountOn(int channel) const;
    // The colour a channel's cell is filled with.
    QColor cellColor(int channel) const;
    // Paints the cells into `p` from (0, 0), Columns × CellWidth by Rows × CellHeight.
    void paintCells(QPainter &p) const;

    QSize sizeHint() const override;

signals:
    void channelClicked(int channel);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    const Globals &m_g;
    const ChannelUsage *m_usage = nullptr;
    // Per channel (index channel - 1): the first row on it (index into the usage's rows, -1 none)
    // and how many rows are on it.
    QList<int> m_first;
    QList<int> m_count;
};

class TFChannelMap : public QDialog {
    Q_OBJECT
public:
    explicit TFChannelMap(Globals &g, QWidget *parent = nullptr);

    void Set_Lang();
    // The table the map shows. Recomputes at once.
    void setSource(const AccessTables *tables, AccessSection section, int masterType, int channelCount);
    // Recomputes the usage from the table (on view now; when hidden, on the next showing).
    void refresh();
    const ChannelUsage &usage() const { return m_usage; }

    // Writes the map with its findings; false with the reason when the file cannot be written.
    bool savePng(const QString &file, QString *error = nullptr) const;
    bool printPdf(const QString &file, QString *error = nullptr) const;
    // Ask for a file, write it, and say how it went.
    void Btn_Save_PNGClick();
    void Btn_Print_PDFClick();

signals:
    // The user picked a row of the table: on the map or in the findings.
    void rowActivated(AccessSection section, int row);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void recompute();
    QString sectionName() const;
    QString summary() const;
    QStringList findingTexts() const;
    // The report a PNG or PDF holds: title, summary, the cells, the findings. Laid out in the
    // screen's pixels (ReportDpi), in which its font sizes are given.
    QSize reportSize(qsizetype findingLines) const;
    // The title, the summary and the cells from the top; the y below them.
    int paintReportHead(QPainter &p, int width) const;
    // Finding lines [from, to) from `y` down.
    void paintReportFindings(QPainter &p, const QStringList &texts, int y, int width, qsizetype from, qsizetype to) const;
    QString proposedFile(const char *suffix) const;
    // The save dialog, then `write`; the outcome told in the status line or an error box.
    void exportTo(int captionEntry, const char *suffix, const QString &filter,
                  bool (TFChannelMap::*write)(const QString &, QString *) const);
    void cellClicked(int channel);

    Globals &m_g;
    const AccessTables *m_tables = nullptr;
    AccessSection m_section = AccessSection::Read;
    int m_masterType = 0;
    int m_channelCount = Dmx_Universe_Channels;
    ChannelUsage m_usage;
    bool m_stale = false;
    int m_lastChannel = 0;   // clicking a shared channel again selects its next row
    int m_nextOnChannel = 0;

    ChannelGrid *m_grid = nullptr;
    QLabel *L_Summary = nullptr;
    QListWidget *LB_Findings = nullptr;
    QLabel *L_Status = nullptr;
    QPushButton *Btn_Save_PNG = nullptr;
    QPushButton *Btn_Print_PDF = nullptr;
    QPushButton *Btn_Close = nullptr;
};

} // namespace rv318
