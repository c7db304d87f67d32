#version 120
// Gooch shading: the light's side of the tube warm, the far side cool.
uniform vec3 LightPosition;
varying float LightSide;
varying vec3 Reflected;
varying vec3 ToEye;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 toLight = normalize(LightPosition - eyePosition);
    LightSide = 0.5 * (dot(toLight, normal) + 1.0);
    Reflected = normalize(reflect(-toLight, normal));
    ToEye = normalize(-eyePosition);
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
