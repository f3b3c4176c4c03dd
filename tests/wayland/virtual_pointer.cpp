// A virtual pointer for the Wayland session's tests, on the compositor's virtual-pointer protocol:
//   zb_virtual_pointer move X Y WIDTH HEIGHT
//   zb_virtual_pointer click X Y WIDTH HEIGHT [left|right]
//   zb_virtual_pointer hold
// X and Y are a point of the output layout of WIDTH x HEIGHT logical pixels. "click" moves there, presses
// and releases the button. Exit code 0 once the compositor has taken every request. "hold" keeps a pointer
// on the seat until it is ended: a seat without one has no pointer for its clients, and a client makes
// its own only after the seat gained one, too late for the events of a short-lived device.

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

uint32_t Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc == 2 && std::strcmp(argv[1], "hold") == 0;
  if (!hold && (argc < 6 || (std::strcmp(argv[1], "move") != 0 && std::strcmp(argv[1], "click") != 0))) {
    std::fprintf(stderr, "usage: %s move|click X Y WIDTH HEIGHT [left|right] | hold\n", argv[0]);
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "zb_virtual_pointer: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    std::fprintf(stderr, "zb_virtual_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (hold) {
    wl_display_roundtrip(display);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
  }
  const uint32_t x = uint32_t(std::atoi(argv[2])), y = uint32_t(std::atoi(argv[3]));
  const uint32_t w = uint32_t(std::atoi(argv[4])), h = uint32_t(std::atoi(argv[5]));
  const uint32_t button = argc > 6 && std::strcmp(argv[6], "right") == 0 ? 0x111 : 0x110;  // BTN_RIGHT, BTN_LEFT
  zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, w, h);
  zwlr_virtual_pointer_v1_frame(pointer);
  if (std::strcmp(argv[1], "click") == 0) {
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_button(pointer, Now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
  }
  const int done = wl_display_roundtrip(display);
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(manager);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return done < 0 ? 1 : 0;
}
