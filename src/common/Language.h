#pragma once

// The languages the game speaks, in the order it lists them to the toolkit (GameInfo): English
// is the texts as the code writes them, every other one a catalogue.
enum class Language { English, Russian, Count };
