#version 120
// Noisy rings of RingFreq per unit, mixed from light to dark wood; fine grains add
// light streaks where the grain noise passes GrainThreshold.
uniform vec3 LightWoodColor;
uniform vec3 DarkWoodColor;
uniform float RingFreq;
uniform vec3 NoiseScale;
uniform float Noisiness;
uniform sampler3D Noise;
uniform float GrainThreshold;
uniform float LightGrains;
uniform float GrainScale;
varying vec3 ModelPosition;
varying float LightIntensity;
void main() {
    vec3 noise = vec3(texture3D(Noise, ModelPosition * NoiseScale)) * Noisiness;
    vec3 p = ModelPosition + noise;
    float ring = fract(length(p.xy) * RingFreq);
    ring = 2.0 * (ring > 0.5 ? 1.0 - ring : ring);
    vec3 colour = mix(LightWoodColor, DarkWoodColor, ring);
    float grain = texture3D(Noise, ModelPosition * GrainScale).g;
    if (grain > GrainThreshold * 0.5) colour += LightWoodColor * LightGrains * (grain - GrainThreshold * 0.5);
    gl_FragColor = vec4(clamp(colour, 0.0, 1.0) * LightIntensity, 1.0);
}
