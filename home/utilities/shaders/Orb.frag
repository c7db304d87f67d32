#version 120
// The orb colour, brightest in the middle and fading into a glow at the rim.
uniform vec3 OrbColour;
varying float Diffuse;
varying float Rim;
void main() {
    vec3 core = OrbColour * (0.35 + 0.65 * Diffuse);
    vec3 glow = mix(OrbColour, vec3(1.0), 0.5) * pow(Rim, 3.0);
    gl_FragColor = vec4(min(core + glow, 1.0), 1.0);
}
