#version 120
// The sum of the octaves mixes the sky and the cloud colour.
uniform vec3 SkyColor;
uniform vec3 CloudColor;
uniform sampler3D Noise;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec4 octaves = texture3D(Noise, NoisePosition);
    // the octaves sum to about 0.47 on average
    float n = (octaves.r + octaves.g + octaves.b + octaves.a - 0.47) * 4.0 + 0.5;
    gl_FragColor = vec4(mix(SkyColor, CloudColor, clamp(n, 0.0, 1.0)) * LightIntensity, 1.0);
}
