#pragma once

#include <QImage>

// The app icon: a gold-rimmed chip on green felt carrying an ivory spade.
QImage MakeIcon(int size);
// Built-in avatar number 0..11: a simple friendly face on its own background colour.
QImage MakeAvatar(int number, int size);
