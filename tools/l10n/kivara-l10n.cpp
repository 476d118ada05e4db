// kivara-l10n: the build's helper for Qt Linguist catalogs (not installed).
//
//   kivara-l10n pseudo SOURCE.ts OUT.ts
//       Fills every text of SOURCE.ts (as lupdate writes it from the code) with a pseudo
//       translation: each letter accented, the text marked with brackets and lengthened by about
//       40 %, so that a window run in it shows at once a text that never went through the
//       translation calls (it reads plain English) and a text that has no room to grow (its end
//       bracket is cut off). Placeholders (%1, %n, %L1), markup and line breaks stay as they are.
//
//   kivara-l10n check SOURCE.ts CATALOG.ts...
//       Fails, naming each text and where it is in the code, when a catalog lacks a text of the
//       code, holds it unfinished or empty, keeps one the code no longer has, or drops or adds a
//       placeholder.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    QString type; // "", "unfinished", "obsolete", "vanished"
    QStringList translations;
    QString location; // file:line of its first use
    QString key() const { return context + QChar(4) + source + QChar(4) + comment; }
};

QList<Message> readCatalog(const QString& path, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = path + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString sourceFile;
    int lineNumber = 0;
    Message* current = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context")) {
            context.clear();
            current = nullptr;
        } else if (name == QLatin1String("name") && !current) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            messages.append(Message{});
            current = &messages.last();
            current->context = context;
            current->numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (current && name == QLatin1String("location")) {
            // lupdate names a file when it changes and may count lines from the one before ("+3").
            const auto attributes = xml.attributes();
            if (attributes.hasAttribute(QLatin1String("filename")))
                sourceFile = QDir::cleanPath(
                    QFileInfo(path).dir().filePath(attributes.value(QLatin1String("filename")).toString()));
            const QString line = attributes.value(QLatin1String("line")).toString();
            lineNumber = line.startsWith(QLatin1Char('+')) || line.startsWith(QLatin1Char('-'))
                             ? lineNumber + line.toInt()
                             : line.toInt();
            if (current->location.isEmpty())
                current->location = sourceFile + QLatin1Char(':') + QString::number(lineNumber);
        } else if (current && name == QLatin1String("source")) {
            current->source = xml.readElementText();
        } else if (current && name == QLatin1String("comment")) {
            current->comment = xml.readElementText();
        } else if (current && name == QLatin1String("translation")) {
            current->type = xml.attributes().value(QLatin1String("type")).toString();
            if (!current->numerus)
                current->translations.append(xml.readElementText());
        } else if (current && name == QLatin1String("numerusform")) {
            current->translations.append(xml.readElementText());
        }
    }
    if (xml.hasError())
        problem = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

// The placeholders a text holds, in order of their numbers: "%1", "%L2", "%n".
QStringList placeholders(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1));
    found.sort();
    found.removeDuplicates();
    return found;
}

QString pseudo(const QString& text) {
    static const QHash<QChar, QChar> accents = {
        {u'a', u'å'}, {u'e', u'é'}, {u'i', u'î'}, {u'o', u'ö'}, {u'u', u'ü'}, {u'c', u'ç'},
        {u'n', u'ñ'}, {u's', u'š'}, {u'y', u'ý'}, {u'A', u'Å'}, {u'E', u'É'}, {u'I', u'Î'},
        {u'O', u'Ö'}, {u'U', u'Ü'}, {u'C', u'Ç'}, {u'N', u'Ñ'}, {u'S', u'Š'}, {u'Y', u'Ý'},
    };
    QString out;
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'%') { // a placeholder stays as the code fills it
            qsizetype end = i + 1;
            if (end < text.size() && text[end] == u'L')
                ++end;
            while (end < text.size() && (text[end].isDigit() || text[end] == u'n'))
                ++end;
            out += text.mid(i, end - i);
            i = end - 1;
        } else if (c == u'<' || c == u'&') { // markup and entities stay readable to Qt
            const QChar close = c == u'<' ? u'>' : u';';
            const qsizetype end = text.indexOf(close, i);
            if (end < 0) {
                out += c;
                continue;
            }
            out += text.mid(i, end - i + 1);
            i = end;
        } else {
            out += accents.value(c, c);
            letters += c.isLetterOrNumber() ? 1 : 0;
        }
    }
    const int padding = qMax(2, letters * 2 / 5);
    return QLatin1Char('[') + out + QString(padding, u'~') + QLatin1Char(']');
}

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

int writePseudo(const QString& sourcePath, const QString& outPath) {
    QString problem;
    const QList<Message> messages = readCatalog(sourcePath, problem);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "kivara-l10n: %s\n", qPrintable(problem));
        return 1;
    }
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "kivara-l10n: %s: %s\n", qPrintable(outPath), qPrintable(out.errorString()));
        return 1;
    }
    QTextStream ts(&out);
    ts << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
          "<TS version=\"2.1\" language=\"en_XA\" sourcelanguage=\"en\">\n";
    QString context;
    bool open = false;
    for (const Message& m : messages) {
        if (m.type == QLatin1String("obsolete") || m.type == QLatin1String("vanished"))
            continue;
        if (!open || m.context != context) {
            if (open)
                ts << "</context>\n";
            ts << "<context>\n    <name>" << escaped(m.context) << "</name>\n";
            context = m.context;
            open = true;
        }
        ts << "    <message" << (m.numerus ? " numerus=\"yes\"" : "") << ">\n        <source>"
           << escaped(m.source) << "</source>\n";
        if (!m.comment.isEmpty())
            ts << "        <comment>" << escaped(m.comment) << "</comment>\n";
        if (m.numerus) // English has two forms; the pseudo-language reads as English does
            ts << "        <translation>\n            <numerusform>" << escaped(pseudo(m.source))
               << "</numerusform>\n            <numerusform>" << escaped(pseudo(m.source))
               << "</numerusform>\n        </translation>\n";
        else
            ts << "        <translation>" << escaped(pseudo(m.source)) << "</translation>\n";
        ts << "    </message>\n";
    }
    if (open)
        ts << "</context>\n";
    ts << "</TS>\n";
    return 0;
}

int check(const QString& sourcePath, const QStringList& catalogs) {
    QString problem;
    const QList<Message> code = readCatalog(sourcePath, problem);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "kivara-l10n: %s\n", qPrintable(problem));
        return 1;
    }
    QHash<QString, const Message*> inCode;
    for (const Message& m : code)
        if (m.type != QLatin1String("obsolete") && m.type != QLatin1String("vanished"))
            inCode.insert(m.key(), &m);
    int faults = 0;
    auto fault = [&](const QString& catalog, const Message& m, const QString& what) {
        std::printf("%s: %s: \"%s\" (%s) %s\n", qPrintable(catalog),
                    qPrintable(m.location.isEmpty() ? m.context : m.location), qPrintable(m.source),
                    qPrintable(m.context), qPrintable(what));
        ++faults;
    };
    for (const QString& catalogPath : catalogs) {
        const QString catalog = catalogPath.section(QLatin1Char('/'), -1);
        const QList<Message> translated = readCatalog(catalogPath, problem);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "kivara-l10n: %s\n", qPrintable(problem));
            return 1;
        }
        QHash<QString, const Message*> byKey;
        for (const Message& m : translated)
            byKey.insert(m.key(), &m);
        for (const Message& m : code) {
            if (!inCode.contains(m.key()))
                continue;
            const Message* t = byKey.value(m.key());
            if (!t || t->type == QLatin1String("obsolete") || t->type == QLatin1String("vanished")) {
                fault(catalog, m, QStringLiteral("is not in the catalog"));
                continue;
            }
            if (t->type == QLatin1String("unfinished")) {
                fault(catalog, m, QStringLiteral("is not translated yet (unfinished)"));
                continue;
            }
            if (t->translations.isEmpty() || std::any_of(t->translations.begin(), t->translations.end(),
                                                         [](const QString& s) { return s.isEmpty(); })) {
                fault(catalog, m, QStringLiteral("has an empty translation"));
                continue;
            }
            for (const QString& form : t->translations) {
                QStringList wanted = placeholders(m.source);
                // A plural form of a language with one form may say the number in words, or leave
                // it out where the language does ("一つ"): %n is the count, not a place to fill.
                if (m.numerus)
                    wanted.removeAll(QStringLiteral("n"));
                QStringList got = placeholders(form);
                if (m.numerus)
                    got.removeAll(QStringLiteral("n"));
                if (wanted != got) {
                    fault(catalog, m,
                          QStringLiteral("has placeholders %1 where the text has %2: \"%3\"")
                              .arg(got.join(QLatin1Char(',')), wanted.join(QLatin1Char(',')), form));
                    break;
                }
            }
        }
        for (const Message& t : translated) {
            if (t.type == QLatin1String("obsolete") || t.type == QLatin1String("vanished"))
                continue;
            if (!inCode.contains(t.key()))
                fault(catalog, t,
                      QStringLiteral("is no longer in the code (remove it with lupdate -no-obsolete)"));
        }
    }
    if (faults)
        std::printf("%d faults. Update the catalogs as docs/TRANSLATING.md says.\n", faults);
    else
        std::printf("%lld texts, translated in %lld catalogs.\n", qlonglong(inCode.size()),
                    qlonglong(catalogs.size()));
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("pseudo"))
        return writePseudo(args[1], args[2]);
    if (args.size() >= 3 && args[0] == QLatin1String("check"))
        return check(args[1], args.mid(2));
    std::fprintf(stderr, "Usage: kivara-l10n pseudo SOURCE.ts OUT.ts\n"
                         "       kivara-l10n check SOURCE.ts CATALOG.ts...\n");
    return 2;
}
