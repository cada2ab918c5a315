#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QUrl;

namespace rv318 {

// The About window: product, code, version and document code; fixed texts.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(std::function<void(const QUrl &)> openUrl, QWidget *parent = nullptr);

    // The workspace in use, shown in small print under the version lines (the whole path in
    // its tool tip).
    void setWorkspace(const QString &dir);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QUrl &)> m_openUrl;
    QLabel *m_image = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label10 = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *L_Workspace = nullptr;
};

} // namespace rv318
