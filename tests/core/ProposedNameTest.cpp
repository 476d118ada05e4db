// The name a retimed copy is offered under, the same for the window and kivara-retime.
#include "ProposedName.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(ProposedName, FollowsTheSourceAndTheSpeed) {
    const struct {
        const char* source;
        double speed;
        const char* name;
    } cases[] = {
        {"/videos/Holiday.MOV", 1.5, "Holiday — 1.5×.mov"},
        {"/videos/clip.m4v", 2, "clip — 2×.mp4"},
        {"/videos/clip.mp4", 0.25, "clip — 0.25×.mp4"},
        {"/videos/my.trip.mov", 1.23, "my.trip — 1.23×.mov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedFileName(QUrl::fromLocalFile(QString::fromUtf8(c.source)), Speed(c.speed)),
                  QString::fromUtf8(c.name));

    // The name reads the same in every language, though the window shows the speed as "1,5×".
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(proposedFileName(QUrl::fromLocalFile("/v/a.mov"), Speed(1.5)), "a — 1.5×.mov");
    QLocale::setDefault(QLocale::c());
}
