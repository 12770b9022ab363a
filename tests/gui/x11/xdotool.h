#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <cstdlib>
#include <string>

namespace kavron::testing {

// The operator's mouse and keyboard on the X server, through xdotool (XTEST): what Qt
// then reads from the server as it reads a person's input.

// Moves the pointer to point of the screen and presses and releases the left button.
inline void ClickOnScreen(QPoint point) {
  const std::string command =
      "xdotool mousemove " + std::to_string(point.x()) + " " + std::to_string(point.y()) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Moves the pointer to point (without a window manager the keyboard goes to the window
// under it) and presses and releases key ("Escape").
inline void KeyOnScreen(QPoint point, const std::string& key) {
  const std::string command =
      "xdotool mousemove " + std::to_string(point.x()) + " " + std::to_string(point.y()) + " key " + key;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace kavron::testing
