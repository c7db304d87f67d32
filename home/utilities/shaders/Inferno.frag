#version 120
// The turbulence, stretched by Extent, runs from the first fire colour to the second.
uniform float Extent;
uniform vec3 FireColor1;
uniform vec3 FireColor2;
uniform sampler3D sampler3d;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec4 octaves = texture3D(sampler3d, NoisePosition);
    float turbulence = abs(octaves.r - 0.25) + abs(octaves.g - 0.125) + abs(octaves.b - 0.0625) +
                       abs(octaves.a - 0.03125);
    float t = clamp(turbulence / max(Extent, 0.01) * 4.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(FireColor1, FireColor2, t) * LightIntensity, 1.0);
}
