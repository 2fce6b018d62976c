#pragma once
// Hand-held shake for a follow camera: smooth noise on the view's position and rotation.
// The game drives the two gains (a death shake: amplitude 1.2, frequency 2); amplitude gain 0
// is perfectly still. The same seed and the same frame times give the same shake.
//
// Content: {"type": "CameraNoise", "amplitudeGain": 0, "frequencyGain": 1, "amplitude": [0.25, 0.25],
//           "rotationAmplitude": 0.8, "frequency": 1.5, "seed": 1}
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CameraNoise : public Component {
public:
    float amplitudeGain = 0;         // multiplies every amplitude
    float frequencyGain = 1;         // multiplies the frequency
    Vec2 amplitude{0.25f, 0.25f};    // world units of offset at gain 1
    float rotationAmplitude = 0.8f;  // degrees at gain 1
    float frequency = 1.5f;          // noise cycles per second at gain 1
    int seed = 1;

    // Moves the noise along by dt seconds (at the current frequency gain). The follow camera
    // calls this once per frame.
    void advance(float dt);
    void reset() { phase_ = 0; }
    Vec2 offset() const;    // world units
    float rotation() const;  // degrees

    // Smooth noise in [-1, 1], one independent curve per channel and seed.
    static float sample(double t, int channel, int seed);

private:
    double phase_ = 0;
};

}  // namespace engine
