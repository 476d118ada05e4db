// Kivara in the user's language, below the window: which catalog the desktop's languages choose,
// and the core's own sentences translated where they are made.
#include "BlockingWait.h"
#include "FailureMessage.h"
#include "ProposedName.h"
#include "Speed.h"
#include "StrelError.h"
#include "Translations.h"
#include "VideoSource.h"
#include "media/framework/MediaError.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/error.h>
}

namespace {

const QStringList builtCatalogs{QStringLiteral(KIVARA_TRANSLATIONS_DIR)};

// Installs a language for one test and takes it away again, the locale's default with it.
class Language {
public:
    explicit Language(const QLocale& locale)
        : m_chosen(installTranslations(locale, builtCatalogs, false)) {
        QLocale::setDefault(locale);
    }
    ~Language() {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::c());
    }
    const QString& chosen() const { return m_chosen; }

private:
    QString m_chosen;
};

template <typename Fn>
QString failureOf(Fn&& fn) {
    try {
        fn();
    } catch (...) {
        return failureMessage(std::current_exception());
    }
    return QStringLiteral("(no failure)");
}

} // namespace

TEST(Languages, TheDesktopsLanguageChoosesTheCatalog) {
    const struct {
        const char* locale;
        const char* catalog;
    } cases[] = {
        {"de_DE", "de"},
        {"de_AT", "de"},
        {"de_CH", "de"},
        {"fr_FR", "fr"},
        {"fr_CA", "fr"},
        {"es_ES", "es"},
        {"es_MX", "es"},
        {"pt_BR", "pt_BR"},
        {"ja_JP", "ja"},
        // English is the source; a language Kivara does not speak stays English too.
        {"en_US", ""},
        {"en_GB", ""},
        {"ru_RU", ""},
        {"pt_PT", ""},
        {"C", ""},
    };
    for (const auto& c : cases) {
        const Language language{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(language.chosen(), QString::fromLatin1(c.catalog)) << c.locale;
    }
}

TEST(Languages, TheCoresRefusalsAreTranslatedWhereTheyAreMade) {
    const Language french{QLocale(QLocale::French, QLocale::France)};
    ASSERT_EQ(french.chosen(), "fr");
    // The source check of a video, before the file is read.
    EXPECT_EQ(failureOf([] { blockingWait(VideoSource::load(QUrl::fromLocalFile("/nowhere/talk.avi"))); }),
              "Choisissez une vidéo MP4, MOV ou M4V.");
    // A typed speed: the numbers of the sentence in the language's own form.
    EXPECT_EQ(failureOf([] { Speed::parse(QStringLiteral("fast")); }),
              "Saisissez un nombre tel que 0,75 ou 1,5.");
    EXPECT_EQ(failureOf([] { Speed::parse(QStringLiteral("9")); }),
              "Saisissez une vitesse comprise entre 0,25 et 4.");
    // FFmpeg's own words, when a library failure reaches the user.
    EXPECT_EQ(MediaError(AVERROR_INVALIDDATA).message(),
              "Données non valides trouvées lors du traitement de l’entrée");
    // The speed reads "1,5×" in the window, while the proposed name keeps its form everywhere.
    EXPECT_EQ(Speed(1.5).label(), "1,5×");
    EXPECT_EQ(proposedFileName(QUrl::fromLocalFile("/v/Holiday.mov"), Speed(1.5)), "Holiday — 1.5×.mov");
}
