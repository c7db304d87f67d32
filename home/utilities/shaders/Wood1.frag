#version 120
// The ring number of the distance from the axis sets the light and dark bands; spread
// tints the light wood away from the dark colour.
uniform float GrainSizeRecip;
uniform vec3 DarkColor;
uniform vec3 spread;
varying vec3 ModelPosition;
varying float LightIntensity;
void main() {
    float r = length(ModelPosition.xy) + 0.1 * sin(ModelPosition.z * 3.0);
    float ring = fract(r * GrainSizeRecip * 4.0);
    float band = smoothstep(0.0, 0.3, ring) * (1.0 - smoothstep(0.6, 1.0, ring));
    vec3 light = DarkColor + spread * 2.0 + vec3(0.15);
    gl_FragColor = vec4(mix(DarkColor, light, band) * LightIntensity, 1.0);
}
