#pragma once

// The update feed: an RSS 2.0 "appcast" whose items each describe one release, with an enclosure
// carrying the download's address, its exact length, its version and an Ed25519 signature of the
// whole file (the public format of the common desktop update frameworks):
//
//   <rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
//     <channel><item>
//       <title>Kivara 1.2</title>
//       <description>What changed…</description>
//       <enclosure url="https://…/Kivara-1.2-x86_64.AppImage" length="123456"
//                  sparkle:version="1.2" sparkle:shortVersionString="1.2"
//                  sparkle:edSignature="(base64 of 64 bytes)" type="application/octet-stream"/>
//     </item></channel>
//   </rss>
//
// Pure functions, any thread.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>
#include <stdexcept>

struct AppcastItem {
    QString title;
    // The version compared with the running one; the short version is the one shown to people.
    QString version;
    QString displayVersion;
    // The item's description as the feed has it (often HTML); shown only as plain text.
    QString notes;
    QUrl downloadUrl;
    qint64 length = 0;
    QByteArray signature;
};

class AppcastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The items of a feed fetched from `feedUrl` (relative enclosure addresses resolve against it).
// Items meant for another system (sparkle:os other than "linux"), for another channel (beta and
// the like), or without a usable enclosure (an http or https address that does not step down from
// an https feed to http, a whole-number version, a length above zero, a 64-byte signature) are
// left out. Throws AppcastError when the document is not an RSS feed or not well-formed XML.
QList<AppcastItem> parseAppcast(const QByteArray& document, const QUrl& feedUrl);

// Compares two versions of dot-separated whole numbers component by component, missing components
// counting as zero: "1.10" comes after "1.9", and "1.2" equals "1.2.0". Negative, zero or positive.
// Only for versions that isValidVersion accepts.
int compareVersions(QStringView a, QStringView b);
bool isValidVersion(QStringView version);

// The newest item whose version is above `currentVersion`, if any.
std::optional<AppcastItem> newestUpdate(const QList<AppcastItem>& items, QStringView currentVersion);
