#pragma once

#include <QString>
#include <vector>

#include "Card.h"

// The card artwork compiled into the application: ":/Cards/L-1.png" ... ":/Cards/K-13.png"
// and ":/Cards/back.png".
inline constexpr const char* kCardBackSource = ":/Cards/back.png";

// The face pictures of a card folder (every picture there except "back"), sorted by name;
// the picture list from which the deck is built.
std::vector<CardPicture> cardFacePictures(const QString& folder = QStringLiteral(":/Cards/"));
