#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

namespace forms {
namespace {

// Under a real frame (openbox: a title bar and a border), a form keeps the outer size set
// where the frame leaves its controls their room, and grows where it would cut them.
TEST(LiveFrame, TheInsideHoldsTheControlsWhateverTheFrameTakes) {
    const struct {
        const char* name;
        int outerHeight;  // pixels
        bool keepsOuterSize;
    } cases[] = {
        {"room enough", 200, true},
        {"the frame takes the last rows", 125, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.SetDeleteOnUnload(false);
        auto* button = new QPushButton(QStringLiteral("戻る"), &form);
        button->setGeometry(150, 80, 140, 40);
        form.SetWidth(toTwips(300));
        form.SetHeight(toTwips(c.outerHeight));
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(200);
        ASSERT_GT(form.frameGeometry().height(), form.height()) << "no frame";
        EXPECT_TRUE(form.rect().contains(button->geometry()));
        EXPECT_EQ(form.frameGeometry().height() == c.outerHeight, c.keepsOuterSize);
        EXPECT_EQ(form.frameGeometry().width(), 300);
        form.Unload();
    }
}

}  // namespace
}  // namespace forms
