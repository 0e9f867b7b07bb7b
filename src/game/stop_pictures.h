#pragma once

#include <string>

// The picture files each part of a stop shows, handed to the texture cache ahead of time so
// that they are decoded (on worker threads) before the frame that first draws them.
namespace pitcrew {

// The stop's own build and its first side: from the loading screen before it.
void preloadStopPictures(bool tutorial);
// The second fill's can: from the start of the first fill, which lasts seconds.
void preloadSecondFillPictures();
// The flip and the second side: from the first drop of the jack, a second before the flip.
void preloadSecondSidePictures(bool tutorial);
// The results: from the second drop of the jack, while the car drives out.
void preloadResultsPictures(bool tutorial);
// The guided stop: the card that follows `card`, and those a mistake may bring.
void preloadTutorialCardsAfter(const std::string& card);

}  // namespace pitcrew
