#pragma once

#include <QCoreApplication>

// kivara-retime's texts in the user's language: RetimeText::tr("…"). The machine's part of what it
// prints (file names, exit statuses, times as m:ss) is never translated.
class RetimeText {
    Q_DECLARE_TR_FUNCTIONS(RetimeText)
};
