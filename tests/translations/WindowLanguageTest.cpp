// The window in another language, as a person whose desktop is set to it sees it: every visible
// text and every accessible name translated, nothing cut off or overlapping at the window's
// smallest size, in the empty window, with a video open, and in the About & Support panel. Runs
// in a real X server; leaves screenshots beside the test binary, to look at.
#include "AppDelegate.h"
#include "EditorWindow.h"
#include "SupportPanel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString fixtureName = QStringLiteral("plain.mp4");

// A language installed for one test: Kivara's catalog, Qt's own where there is one.
class Language {
public:
    Language(const QString& kivaraCatalog, const QString& qtLanguage) {
        EXPECT_TRUE(m_kivara.load(kivaraCatalog)) << kivaraCatalog.toStdString();
        QCoreApplication::installTranslator(&m_kivara);
        if (!qtLanguage.isEmpty() && m_qt.load(QStringLiteral("qtbase_") + qtLanguage,
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_qt);
        QLocale::setDefault(QLocale(qtLanguage.isEmpty() ? QStringLiteral("en") : qtLanguage));
    }
    ~Language() {
        QCoreApplication::removeTranslator(&m_kivara);
        QCoreApplication::removeTranslator(&m_qt);
        QLocale::setDefault(QLocale::c());
    }

private:
    QTranslator m_kivara;
    QTranslator m_qt;
};

struct Seen {
    QString where; // the widget's class and object name, or the menu
    QString text;
};

QString nameOf(const QObject* object) {
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName();
}

bool shown(const QWidget* widget, const QWidget* root) {
    return widget->isVisibleTo(root) && widget->isVisible() && !widget->size().isEmpty();
}

// Every text a person reads or hears in `root`: the titles, labels and buttons on screen, the
// menus, and what the accessibility interface says of every control on screen.
std::vector<Seen> textsOf(QWidget* root) {
    std::vector<Seen> seen;
    const auto add = [&seen](const QString& where, const QString& text) {
        if (!text.trimmed().isEmpty())
            seen.push_back({where, text});
    };
    add(QStringLiteral("window title"), root->windowTitle());
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (!shown(widget, root))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(nameOf(widget), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(nameOf(widget), button->text());
        add(nameOf(widget) + QStringLiteral(" tooltip"), widget->toolTip());
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
            add(nameOf(widget) + QStringLiteral(" accessible name"), accessible->text(QAccessible::Name));
            add(nameOf(widget) + QStringLiteral(" accessible description"),
                accessible->text(QAccessible::Description));
        }
    }
    for (QMenuBar* bar : root->findChildren<QMenuBar*>()) {
        for (QAction* top : bar->actions()) {
            add(QStringLiteral("menu"), top->text());
            if (top->menu())
                for (QAction* item : top->menu()->actions())
                    add(QStringLiteral("menu ") + top->text(), item->text());
        }
    }
    return seen;
}

// A text that did not pass through a translation call reads as it does in the code: it has letters
// and no mark of the pseudo-language. The application's name and the video's own name are data.
std::vector<Seen> untranslated(const std::vector<Seen>& seen) {
    std::vector<Seen> plain;
    for (const Seen& s : seen) {
        QString rest = s.text;
        rest.remove(QStringLiteral("Kivara"));
        rest.remove(QFileInfo(fixtureName).completeBaseName());
        rest.remove(QFileInfo(fixtureName).suffix());
        if (rest.contains(QLatin1Char('@'))) // the support address
            continue;
        const bool letters = std::any_of(rest.begin(), rest.end(), [](QChar c) { return c.isLetter(); });
        if (letters && !s.text.contains(QLatin1Char('[')))
            plain.push_back(s);
    }
    return plain;
}

// The texts on screen that do not fit their widget, and the pairs of them that overlap.
QStringList layoutFaults(QWidget* root) {
    QStringList faults;
    std::vector<QWidget*> texts;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!shown(widget, root))
            continue;
        const QFontMetrics metrics(widget->font());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            texts.push_back(widget);
            // A long file name is shortened in its middle on purpose.
            if (QString::fromLatin1(widget->metaObject()->className()) == QLatin1String("MiddleElidedLabel"))
                continue;
            const QRect room = label->contentsRect();
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : metrics.horizontalAdvance(label->text()) <= room.width() + 1;
            if (!fits)
                faults << QStringLiteral("cut off: %1 \"%2\" in %3×%4")
                              .arg(nameOf(widget), label->text())
                              .arg(room.width())
                              .arg(room.height());
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            texts.push_back(widget);
            if (button->sizeHint().width() > button->width() ||
                button->minimumSizeHint().width() > button->width())
                faults << QStringLiteral("cut off: %1 \"%2\" is %3 wide, needs %4")
                              .arg(nameOf(widget), button->text())
                              .arg(button->width())
                              .arg(button->sizeHint().width());
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i]->isAncestorOf(texts[j]) || texts[j]->isAncestorOf(texts[i]))
                continue;
            const QRect a(texts[i]->mapTo(root, QPoint()), texts[i]->size());
            const QRect b(texts[j]->mapTo(root, QPoint()), texts[j]->size());
            if (a.intersects(b))
                faults << QStringLiteral("overlap: %1 and %2").arg(nameOf(texts[i]), nameOf(texts[j]));
        }
    }
    return faults;
}

void screenshot(QWidget* widget, const QString& name) {
    widget->grab().save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name +
                        QStringLiteral(".png"));
}

// The application as Kivara starts it, its window at its smallest size.
class Shell {
public:
    Shell() {
        AppDelegate::Options options;
        options.playerOptions.audioOutput = "null";
        options.startUpdater = false;
        delegate = std::make_unique<AppDelegate>(options);
        delegate->applicationDidFinishLaunching();
        window = delegate->editor()->window();
        window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
        QTest::qWait(200);
    }

    // Opens the fixture and waits until it can be saved.
    bool openVideo() {
        delegate->openUrls({QUrl::fromLocalFile(QStringLiteral(KIVARA_FIXTURES_DIR "/") + fixtureName)});
        auto* save = window->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
        return save && QTest::qWaitFor([save] { return save->isEnabled(); }, 20000) &&
               QTest::qWaitFor([this] {
                   return !window->findChild<QLabel*>(QStringLiteral("status"))->text().isEmpty();
               });
    }

    std::unique_ptr<AppDelegate> delegate;
    QMainWindow* window = nullptr;
};

} // namespace

TEST(WindowLanguage, PseudoLanguageEveryTextTranslatedAndRoomToGrow) {
    const Language pseudo(QStringLiteral(KIVARA_PSEUDO_QM), {});
    Shell shell;
    const auto check = [&](QWidget* root, const char* stage) {
        for (const Seen& s : untranslated(textsOf(root)))
            ADD_FAILURE() << stage << ": not translated: " << s.where.toStdString() << ": "
                          << s.text.toStdString();
        for (const QString& fault : layoutFaults(root))
            ADD_FAILURE() << stage << ": " << fault.toStdString();
    };
    check(shell.window, "empty window");
    screenshot(shell.window, QStringLiteral("window-pseudo-empty"));
    ASSERT_TRUE(shell.openVideo());
    check(shell.window, "with a video");
    screenshot(shell.window, QStringLiteral("window-pseudo-video"));
    shell.delegate->showAboutSupport();
    QTest::qWait(200);
    check(shell.delegate->supportPanel(), "About & Support");
    screenshot(shell.delegate->supportPanel(), QStringLiteral("support-pseudo"));
}

TEST(WindowLanguage, GermanFitsAndReadsItsNumbersOneWay) {
    const Language german(QStringLiteral(KIVARA_TRANSLATIONS_DIR "/kivara_de.qm"), QStringLiteral("de"));
    Shell shell;
    EXPECT_EQ(layoutFaults(shell.window), QStringList()) << "empty window";
    ASSERT_TRUE(shell.openVideo());
    EXPECT_EQ(layoutFaults(shell.window), QStringList()) << "with a video";
    screenshot(shell.window, QStringLiteral("window-de"));

    // German's own words for the usual commands, and its decimal comma on the buttons and in what
    // they say to a screen reader alike.
    QStringList buttons;
    for (QAbstractButton* button : shell.window->findChildren<QAbstractButton*>())
        if (shown(button, shell.window))
            buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Speichern unter…"))) << buttons.join(" | ").toStdString();
    for (QAbstractButton* button : shell.window->findChildren<QAbstractButton*>()) {
        const QString said = QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
        EXPECT_FALSE(button->text().contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))))
            << button->text().toStdString();
        EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("\\d\\.\\d")))) << said.toStdString();
    }

    shell.delegate->showAboutSupport();
    QTest::qWait(200);
    EXPECT_EQ(layoutFaults(shell.delegate->supportPanel()), QStringList()) << "About & Support";
    screenshot(shell.delegate->supportPanel(), QStringLiteral("support-de"));
}
