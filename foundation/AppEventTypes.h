#pragma once

namespace wavelorn::AppEventType {

// A catalog tile was pressed; params: the tile, then the press point. Passed up by the strip
// and the toolbar to the scene.
inline constexpr const char* ON_OBJECT_DOWN = "onObjectDown";
// A placed object was put down; nobody listens.
inline constexpr const char* PUT_DOWN = "putDown";
// The scene leaves for the home screen.
inline constexpr const char* EXIT_APP = "exitApp";
// The home screen starts the scene.
inline constexpr const char* START_GAME = "startGame";
// The home screen opens the cross-promotion screen.
inline constexpr const char* SHOW_MORE_APPS = "showMoreApps";
// The cross-promotion screen goes back home.
inline constexpr const char* EXIT_PROMO_SCREEN = "exitPromoScreen";
// The home menu's start button; the menu passes the same event object on.
inline constexpr const char* MENU_START_GAME = "Start Game";
// A background has finished tearing itself down.
inline constexpr const char* DESTROYED = "destroyed";

}  // namespace wavelorn::AppEventType
