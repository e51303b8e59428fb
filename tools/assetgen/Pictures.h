#pragma once

#include <QImage>

// The app icon: a gold-rimmed chip on green felt carrying an ivory spade.
QImage MakeIcon(int size);
// Built-in avatar number 0..11: a friendly character of the card room on its own colour.
QImage MakeAvatar(int number, int size);
