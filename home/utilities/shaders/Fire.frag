#version 120
// Turbulence of the four noise octaves mixes the two flame colours. Noise (a float)
// shifts the lookup; the noise texture is on unit 0, where NoiseVolume stays.
uniform float NoiseScale;
uniform float Noise;
uniform vec3 Color1;
uniform vec3 Color2;
uniform sampler3D NoiseVolume;
varying float LightIntensity;
varying vec3 NoisePosition;
void main() {
    vec4 octaves = texture3D(NoiseVolume, NoisePosition * NoiseScale + vec3(Noise));
    float turbulence = abs(octaves.r - 0.25) + abs(octaves.g - 0.125) + abs(octaves.b - 0.0625) +
                       abs(octaves.a - 0.03125);
    float t = clamp(turbulence * 4.0, 0.0, 1.0);
    gl_FragColor = vec4(mix(Color1, Color2, t) * LightIntensity, 1.0);
}
