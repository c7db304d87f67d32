#version 120
// Where the noise is low the fragment is dropped; near the cut the metal darkens.
uniform sampler3D sampler3d;
varying vec3 NoisePosition;
varying float LightIntensity;
void main() {
    vec4 octaves = texture3D(sampler3d, NoisePosition);
    float n = octaves.r + octaves.g + octaves.b + octaves.a;
    if (n < 0.41) discard;
    float edge = smoothstep(0.41, 0.52, n);
    vec3 metal = mix(vec3(0.35, 0.2, 0.1), vec3(0.8, 0.75, 0.7), edge);
    gl_FragColor = vec4(metal * LightIntensity, 1.0);
}
