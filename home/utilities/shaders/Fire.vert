#version 120
// Fire: the noise is looked up at the scaled model position, moved by the offset.
uniform vec3 LightPosition;
uniform float Scale;
uniform vec3 Offset;
varying float LightIntensity;
varying vec3 NoisePosition;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    LightIntensity = 0.4 + 0.6 * max(dot(normalize(LightPosition - eyePosition), normal), 0.0);
    NoisePosition = vec3(gl_Vertex) * Scale + Offset;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
