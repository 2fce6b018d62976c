#pragma once
// Finding a clip's file from its resource path and reading its length from the file header,
// without decoding: the silent backend needs the length to keep a player "playing" as long as
// the real mixer would.
#include <string>
#include <string_view>

namespace engine::clipfile {

// "Sounds/click" -> <asset root>/Sounds/click.wav, else .ogg. A trailing ".wav" or ".ogg" in the
// path is accepted. Empty (with the reason in `error`) when the path is unsafe or no file exists.
std::string resolve(std::string_view resourcePath, std::string& error);

// Length in seconds of a WAV (PCM or float) or Ogg (Vorbis or Opus) file; negative with the
// reason in `error` when the file cannot be read or is not a sound we know.
double durationSeconds(const std::string& file, std::string& error);

// The same from the file's bytes.
double wavDuration(std::string_view bytes, std::string& error);
double oggDuration(std::string_view bytes, std::string& error);

}  // namespace engine::clipfile
