#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class StrelButton;

// The About & Support panel: name and version, the donation and support commands, the update
// check and the file-manager action setup, in one fixed 550 × 550 dark panel. It only lays the
// controls out; the owner connects each button to its action. Closing hides it: the owner keeps it
// and shows it again. Each showing starts with the focus on the panel itself, so Return and Space
// press nothing the user has not chosen. GUI thread.
class SupportPanel : public QDialog {
    Q_OBJECT

public:
    // `name` and `version` are the application's; an empty name reads "Kivara", an empty version
    // "Unknown version".
    SupportPanel(const QString& name, const QString& version, const QString& supportAddress,
                 QWidget* parent = nullptr);

    StrelButton* donateButton() const { return m_donate; }
    StrelButton* contactButton() const { return m_contact; }
    StrelButton* copyAddressButton() const { return m_copyAddress; }
    StrelButton* updateButton() const { return m_update; }
    StrelButton* finderActionButton() const { return m_finderAction; }
    StrelButton* closeButton() const { return m_close; }
    QLabel* addressLabel() const { return m_address; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    StrelButton* m_donate = nullptr;
    StrelButton* m_contact = nullptr;
    StrelButton* m_copyAddress = nullptr;
    StrelButton* m_update = nullptr;
    StrelButton* m_finderAction = nullptr;
    StrelButton* m_close = nullptr;
    QLabel* m_address = nullptr;
};
