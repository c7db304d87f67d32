#version 120
// The surface colour blended between a cool and a warm tone by the light's side, and a
// white highlight.
uniform vec3 SurfaceColor;
uniform vec3 WarmColor;
uniform vec3 CoolColor;
uniform float DiffuseWarm;
uniform float DiffuseCool;
varying float LightSide;
varying vec3 Reflected;
varying vec3 ToEye;
void main() {
    vec3 cool = min(CoolColor + DiffuseCool * SurfaceColor, 1.0);
    vec3 warm = min(WarmColor + DiffuseWarm * SurfaceColor, 1.0);
    vec3 colour = mix(cool, warm, LightSide);
    float highlight = pow(max(dot(normalize(Reflected), normalize(ToEye)), 0.0), 32.0);
    gl_FragColor = vec4(min(colour + highlight, 1.0), 1.0);
}
