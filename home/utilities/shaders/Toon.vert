#version 120
// Cartoon shading: the normal and the view direction in eye space.
varying vec3 Normal;
varying vec3 EyePosition;
void main() {
    EyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    Normal = gl_NormalMatrix * gl_Normal;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
