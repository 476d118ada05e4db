/*
 * Turns an appcast document into the update items Kivara may use and picks the newest one above
 * the running version. parseAppcast walks rss, channel and item with a QXmlStreamReader; readItem
 * gathers one item's text and its first enclosure's attributes into a RawItem, and checkedItem
 * trims and validates that into an AppcastItem or drops it. versionComponents underlies
 * isValidVersion and compareVersions, which newestUpdate uses to choose among the kept items.
 */
#include "Appcast.h"

#include <QXmlStreamReader>

namespace {

// Namespace URI for the sparkle-prefixed elements and attributes; matching goes by URI, so any
// prefix the feed declares for it works.
const QString sparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");
// Size of an Ed25519 signature; any other decoded size drops the item.
constexpr qsizetype signatureBytes = 64;

// The parts of one <item> as read, before they are checked.
struct RawItem {
    QString title;
    QString description;
    // Version elements placed directly in the item; the enclosure's own attributes take precedence
    // over them in checkedItem.
    QString itemVersion;
    QString itemShortVersion;
    bool otherChannel = false;
    bool hasEnclosure = false;
    QString url;
    QString length;
    QString version;
    QString shortVersion;
    QString signature;
    QString os;
};

// Components of a valid version, or nothing: one to eight dot-separated runs of at most nine digits.
std::optional<QList<qint64>> versionComponents(QStringView version) {
    // An empty version splits into one empty run and is refused below, as are "1..2" and "1.2a".
    // At most nine digits per run keeps toLongLong far from qint64's limit.
    const auto parts = version.split(u'.');
    if (parts.isEmpty() || parts.size() > 8) {
        return std::nullopt;
    }
    QList<qint64> components;
    for (QStringView part : parts) {
        if (part.isEmpty() || part.size() > 9) {
            return std::nullopt;
        }
        for (QChar c : part) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        components.append(part.toLongLong());
    }
    return components;
}

std::optional<AppcastItem> checkedItem(const RawItem& raw, const QUrl& feedUrl) {
    if (!raw.hasEnclosure || raw.otherChannel) {
        return std::nullopt;
    }
    // An item with no os attribute counts as meant for every system.
    if (!raw.os.isEmpty() && raw.os.compare(QLatin1String("linux"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    AppcastItem item;
    item.title = raw.title.trimmed();
    item.notes = raw.description.trimmed();
    // The enclosure's sparkle:version wins over the item's sparkle:version element; with neither,
    // the version is empty and the item is dropped below.
    item.version = (raw.version.isEmpty() ? raw.itemVersion : raw.version).trimmed();
    item.displayVersion = (raw.shortVersion.isEmpty() ? raw.itemShortVersion : raw.shortVersion).trimmed();
    if (item.displayVersion.isEmpty()) {
        item.displayVersion = item.version;
    }
    if (!isValidVersion(item.version)) {
        return std::nullopt;
    }

    // A relative enclosure address resolves against the feed's address; in StrictMode a malformed
    // one gives an invalid URL and the item is dropped.
    const QUrl url = feedUrl.resolved(QUrl(raw.url.trimmed(), QUrl::StrictMode));
    const QString scheme = url.scheme().toLower();
    // From an https feed only https downloads pass; an http feed allows either scheme.
    const bool stepsDown =
        feedUrl.scheme().toLower() == QLatin1String("https") && scheme != QLatin1String("https");
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")) || stepsDown) {
        return std::nullopt;
    }
    item.downloadUrl = url;

    bool lengthOk = false;
    item.length = raw.length.trimmed().toLongLong(&lengthOk);
    // A length that is not a whole number, or is zero or negative, drops the item; the download is
    // later held to this exact byte count.
    if (!lengthOk || item.length <= 0) {
        return std::nullopt;
    }
    // Anything that does not decode to exactly 64 bytes, a missing attribute included, drops the
    // item.
    item.signature =
        QByteArray::fromBase64(raw.signature.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (item.signature.size() != signatureBytes) {
        return std::nullopt;
    }
    return item;
}

void readEnclosure(const QXmlStreamAttributes& attributes, RawItem& raw) {
    raw.hasEnclosure = true;
    raw.url = attributes.value(QString(), QStringLiteral("url")).toString();
    raw.length = attributes.value(QString(), QStringLiteral("length")).toString();
    raw.version = attributes.value(sparkleNamespace, QStringLiteral("version")).toString();
    raw.shortVersion = attributes.value(sparkleNamespace, QStringLiteral("shortVersionString")).toString();
    raw.signature = attributes.value(sparkleNamespace, QStringLiteral("edSignature")).toString();
    raw.os = attributes.value(sparkleNamespace, QStringLiteral("os")).toString();
}

// Reads one <item>; the reader stands on its start element and ends on its end element.
RawItem readItem(QXmlStreamReader& xml) {
    RawItem raw;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        const bool sparkle = xml.namespaceUri() == sparkleNamespace;
        const bool plain = xml.namespaceUri().isEmpty();
        if (plain && name == u"title") {
            raw.title = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (plain && name == u"description") {
            raw.description = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (plain && name == u"enclosure" && !raw.hasEnclosure) {
            readEnclosure(xml.attributes(), raw);
            xml.skipCurrentElement();
        } else if (sparkle && name == u"version") {
            raw.itemVersion = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (sparkle && name == u"shortVersionString") {
            raw.itemShortVersion = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (sparkle && name == u"channel") {
            raw.otherChannel = true;
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return raw;
}

} // namespace

bool isValidVersion(QStringView version) {
    return versionComponents(version).has_value();
}

int compareVersions(QStringView a, QStringView b) {
    const QList<qint64> left = versionComponents(a).value_or(QList<qint64>{});
    const QList<qint64> right = versionComponents(b).value_or(QList<qint64>{});
    // Missing components read as zero: "1.10" against "1.9" compares 10 with 9 at index 1 and
    // returns 1; "1.2" against "1.2.0" runs three steps and returns 0.
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left[i] : 0;
        const qint64 r = i < right.size() ? right[i] : 0;
        if (l != r) {
            return l < r ? -1 : 1;
        }
    }
    return 0;
}

QList<AppcastItem> parseAppcast(const QByteArray& document, const QUrl& feedUrl) {
    QXmlStreamReader xml(document);
    QList<AppcastItem> items;
    if (!xml.readNextStartElement() || xml.name() != u"rss") {
        throw AppcastError("not an RSS document");
    }
    bool sawChannel = false;
    while (xml.readNextStartElement()) {
        // Every unnamespaced channel is read, so items from several channels add up; anything else
        // at this level is skipped.
        if (xml.name() != u"channel" || !xml.namespaceUri().isEmpty()) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"item" && xml.namespaceUri().isEmpty()) {
                // An XML error ends these loops early; it is thrown below, and the items read so
                // far are discarded.
                if (auto item = checkedItem(readItem(xml), feedUrl)) {
                    items.append(std::move(*item));
                }
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Reading on to the end catches damage after the last item too.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    if (xml.hasError()) {
        throw AppcastError(xml.errorString().toStdString());
    }
    // Checked after the XML error, so a broken document reports its parse error rather than a
    // missing channel.
    if (!sawChannel) {
        throw AppcastError("the feed has no channel");
    }
    return items;
}

// Items at or below the running version are skipped, and among equal newer versions the first in
// the feed stays: with "1.2" running and items "1.3", "1.2.0" and "1.10", the result is "1.10".
std::optional<AppcastItem> newestUpdate(const QList<AppcastItem>& items, QStringView currentVersion) {
    std::optional<AppcastItem> newest;
    for (const AppcastItem& item : items) {
        if (compareVersions(item.version, currentVersion) <= 0) {
            continue;
        }
        if (!newest || compareVersions(item.version, newest->version) > 0) {
            newest = item;
        }
    }
    return newest;
}
