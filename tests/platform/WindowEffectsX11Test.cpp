// Runs under an X server (with_xvfb.sh): windows may have transparent parts only
// while a compositing manager runs, which it shows by owning _NET_WM_CM_S0.
#include "platform/WindowEffects.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// Gives a test its own connection to the X server, separate from Qt's, so that it can act as
// another client.
class X11Translucency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        connection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect returns a connection object even when it fails, so the error has to be asked
        // for.
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber);
        // The 0 asks the server to create the atom if no client has named it yet, as when no
        // compositor has run.
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
        ASSERT_NE(reply, nullptr);
        selection = reply->atom;
        free(reply);
    }

    void TearDown() override
    {
        // Still null when SetUp skipped the test. Disconnecting also destroys the window made
        // below and so gives up the selection.
        if (connection)
            xcb_disconnect(connection);
    }

    // Claims the compositing manager's selection, as a compositor does.
    void startCompositor()
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        // Requests are buffered, and Qt asks over another connection. Waiting for this reply makes
        // sure the server has already handled the claim; the reply itself is not needed.
        free(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    }

    xcb_connection_t *connection = nullptr;
    int screenNumber = 0;
    xcb_atom_t selection = XCB_NONE;
};

TEST_F(X11Translucency, FollowsTheCompositingManager)
{
    // Needs a server without a compositor at the start. The later check, in the same process, must
    // see the new owner, so the first answer may not be kept.
    EXPECT_FALSE(Platform::windowTranslucencyAvailable());
    QWidget plain;
    EXPECT_FALSE(Platform::makeWindowTranslucent(&plain));
    EXPECT_FALSE(plain.testAttribute(Qt::WA_TranslucentBackground));

    startCompositor();
    EXPECT_TRUE(Platform::windowTranslucencyAvailable());
    QWidget shaped;
    EXPECT_TRUE(Platform::makeWindowTranslucent(&shaped));
    EXPECT_TRUE(shaped.testAttribute(Qt::WA_TranslucentBackground));
}

} // namespace
